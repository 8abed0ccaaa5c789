/*
 * Executes one SQL statement and walks its rows forward, copying each row into a field list whose
 * columns are described once, after the first execution. Construction executes, describes and
 * reads, so a new reader already stands on row 0 or at the end. Moving on is one more fetch, while
 * going back to the start executes the statement again. The row index and the end flag carry the
 * position between these steps.
 */
#include "data/engines/result_reader.h"

#include "data/engines/sqlite_native.h"
#include "data/engines/type_mapping.h"

#include "support/errors.h"

#include <QSqlRecord>

namespace morv::detail {

result_reader::result_reader(engine_link& link, QString sql, QVariantList binds)
    : link_(link), sql_(std::move(sql)), binds_(std::move(binds)) {
    run();
    build_fields();
    fetch();
}

void result_reader::run() {
    query_ = std::make_unique<QSqlQuery>(link_.db());
    // PostgreSQL loses a partly read result when another statement runs on the
    // connection (child sections do exactly that), so its results are read whole.
    query_->setForwardOnly(link_.kind() != engine_kind::postgresql);
    query_->setNumericalPrecisionPolicy(link_.settings().enable_bcd ? QSql::HighPrecision
                                                                    : QSql::LowPrecisionDouble);
    bool ok;
    if (binds_.isEmpty()) {
        ok = query_->exec(sql_);
    } else {
        ok = query_->prepare(sql_);
        if (ok) {
            for (const QVariant& value : binds_)
                query_->addBindValue(value);
            ok = query_->exec();
        }
    }
    if (!ok) {
        // The text is taken while the query still exists, since the error belongs to it.
        const QString text = link_.error_text(query_->lastError());
        query_.reset();
        throw Error(text);
    }
    if (!query_->isSelect()) {
        query_.reset();
        throw Error(QStringLiteral("Il comando SQL non restituisce dati"));
    }
    row_ = -1;
    eof_ = false;
}

void result_reader::build_fields() {
    const QSqlRecord record = query_->record();
    const QStringList declared =
        link_.kind() == engine_kind::sqlite ? sqlite_declared_types(*query_) : QStringList();
    fields_.clear();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        const column_type t =
            map_column(f, link_.kind(), declared.value(i), link_.settings().enable_bcd);
        fields_.add(Field(f.name(), t.type, t.size, t.precision));
    }
}

void result_reader::fetch() {
    if (eof_)
        return;
    const int max_rows = link_.settings().max_rows;
    // row_ + 1 is the number of rows already read: with max_rows 2, the third fetch finds row_ at
    // 1 and ends the result. Zero gives an empty result, a negative limit none at all.
    if (max_rows >= 0 && row_ + 1 >= max_rows) {
        eof_ = true;
        return;
    }
    if (!query_->next()) {
        // Past the end the last row's values stay; a broken connection is an error.
        eof_ = true;
        if (query_->lastError().isValid())
            throw Error(link_.error_text(query_->lastError()));
        return;
    }
    ++row_;
    for (int i = 0; i < fields_.count(); ++i)
        fields_.at(i).set_value(query_->value(i));
}

void result_reader::first() {
    // The end flag matters too: after a one-row result is passed, row_ is still 0.
    if (row_ == 0 && !eof_)
        return;
    run();
    // If the repeated query finds no row, fetch() leaves the fields alone, so old values must go
    // first.
    fields_.clear_values();
    fetch();
}

void result_reader::next() {
    fetch();
}

void result_reader::last() {
    while (!eof_)
        fetch();
}

} // namespace morv::detail
