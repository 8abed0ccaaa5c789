#pragma once
// A result set read row by row into a FieldList, on an open connection.

#include "data/engines/engine_link.h"
#include "data/field_list.h"

#include <QSqlQuery>
#include <QVariantList>

#include <memory>

namespace morv::detail {

class result_reader {
public:
    // Runs the SQL with its bound values (placeholders "?") and reads the first row.
    result_reader(engine_link& link, QString sql, QVariantList binds = {});

    void first();
    void next();
    void last();
    bool eof() const { return eof_; }
    const FieldList& fields() const { return fields_; }
    FieldList& fields() { return fields_; }

private:
    void run();
    void build_fields();
    void fetch();

    engine_link& link_;
    QString sql_;
    QVariantList binds_;
    std::unique_ptr<QSqlQuery> query_;
    FieldList fields_;
    qint64 row_ = -1; // index of the current row, -1 before the first
    bool eof_ = true;
};

} // namespace morv::detail
