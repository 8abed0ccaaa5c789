#pragma once
// The SQLite calls Qt SQL does not make for us: declared column types, and scripts of
// several statements (Qt's SQLite driver runs only the first one).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace morv::detail {

// The declared type of each result column ("VARCHAR(20)", "DATE"...), empty for
// expressions; an empty list when the handle is not SQLite's.
QStringList sqlite_declared_types(const QSqlQuery& query);
// Runs every statement of the text; returns the rows changed; an error with SQLite's
// message (the caller cleans it).
qint64 sqlite_execute_script(const QSqlDatabase& db, const QString& sql, QString& error);

} // namespace morv::detail
