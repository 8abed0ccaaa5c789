#pragma once
// Small queries whose failures are swallowed: a value, a value by condition, a list of
// values. Each runs on a query of its own.

#include <QString>
#include <QStringList>

namespace morv {

// The named column (the first when column is empty) of the first row; found tells
// whether there was a row (false too when the query failed).
QString lookup_value(const QString& database_name, const QString& sql, const QString& column,
                     bool* found = nullptr);
// "SELECT " + column + " FROM " + table + " WHERE " + condition: the column of the first
// row, or empty. The caller builds the condition (and quotes its values).
QString lookup_where(const QString& database_name, const QString& table, const QString& column,
                     const QString& condition);
// The same read as an integer; 0 when it fails, finds no row or is not a whole number.
qint64 lookup_where_integer(const QString& database_name, const QString& table,
                            const QString& column, const QString& condition);
// The named column (the first when column is empty) of every row, after an empty entry
// when asked. True when the query ran; a failure leaves the list as it was.
bool lookup_list(const QString& database_name, const QString& sql, const QString& column,
                 bool leading_empty, QStringList& list);

} // namespace morv
