#pragma once
// The engine's column types as our field types, per driver.

#include "data/engines/engine_link.h"
#include "data/field_type.h"

#include <QSqlField>

namespace morv::detail {

struct column_type {
    field_type type = field_type::unknown;
    int size = 0;
    int precision = 0;
};

// One result column. For SQLite, declared is the column's declared type (empty for an
// expression, whose type then follows the value of the first row). Without ENABLE BCD
// numeric and decimal columns are floats, as the classic engines gave them by default.
column_type map_column(const QSqlField& field, engine_kind kind, const QString& declared,
                       bool enable_bcd);
// A declared SQL type name ("VARCHAR(20)", "DOUBLE PRECISION", "NUMERIC(10,2)").
column_type map_declared_type(const QString& declared);

} // namespace morv::detail
