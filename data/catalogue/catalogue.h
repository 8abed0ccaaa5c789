#pragma once
// The tables and columns a connection's user can see, read from the engine's own
// catalogue: SQLite's sqlite_master and table_info, PostgreSQL's information_schema over
// the schemas of the user's search path, and for an ODBC source the driver's catalogue
// calls. Only what the user's rights show is listed.

#include <QString>
#include <QStringList>

#include <optional>

namespace morv {

// The table (and view) names, sorted alphabetically ignoring case, each once. An error
// with the engine's text when the catalogue cannot be read.
QStringList catalogue_tables(const QString& database_name);

// The column names of a table in the catalogue's order; nothing when the catalogue does
// not know the table. The name is passed as a value, never spliced into the SQL.
std::optional<QStringList> catalogue_columns(const QString& database_name, const QString& table);

} // namespace morv
