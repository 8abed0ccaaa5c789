#pragma once
// The links by which an object follows another one: three object names, empty when
// not set.

#include <QString>

#include <functional>

namespace morv {

struct reference_obj {
    // Follows the height changes of the named object.
    QString height_ref;
    // Follows the width changes of the named object.
    QString width_ref;
    // Follows the moves of the named object.
    QString position_ref;

    void clear();
    // Replaces every link equal to old_name (ignoring case) by new_name.
    void rename(const QString& old_name, const QString& new_name);
    // Clears every link whose name `exists` does not accept.
    void clear_missing(const std::function<bool(const QString&)>& exists);
};

// Link names compare like object names: ignoring case.
bool same_object_name(const QString& a, const QString& b);

} // namespace morv
