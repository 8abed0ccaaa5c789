#pragma once
// Table, column and index names written into SQL. A plain name (letters, digits, "_",
// not starting with a digit) goes in as it stands, so the engine folds its case as it
// always does; any other name is quoted with its quotes doubled, so that no name can
// change the statement around it.

#include <QString>
#include <QStringList>

namespace morv {

QString sql_identifier(const QString& name);
// A table name, possibly qualified by a schema ("schema.table"): each part as above.
QString sql_table_name(const QString& name);
// Always quoted: for names read from the engine's catalogue, whose case must be kept.
QString sql_quoted_identifier(const QString& name);
// Names joined with ", ".
QString sql_identifier_list(const QStringList& names);

} // namespace morv
