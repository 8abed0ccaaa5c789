#pragma once
// The fields of a result set, by position and by name (names compared without case).

#include "field.h"

#include <QHash>

#include <memory>
#include <vector>

namespace morv {

class FieldList {
public:
    void clear();
    Field& add(Field field);

    int count() const { return static_cast<int>(fields_.size()); }
    // 0-based; an error when out of range.
    Field& at(int index) const;
    // nullptr when absent.
    Field* find(const QString& name) const;
    // An error naming the field when absent.
    Field& by_name(const QString& name) const;
    // Sets every value to null.
    void clear_values();

private:
    std::vector<std::unique_ptr<Field>> fields_; // stable addresses for callers that keep them
    QHash<QString, int> by_upper_name_;
};

} // namespace morv
