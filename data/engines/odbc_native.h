#pragma once
// The few ODBC calls Qt SQL does not make for us, on the handle of a QODBC connection.

#include "data/database.h"

#include <QSqlDatabase>
#include <QString>

namespace morv::detail {

// SQL_DBMS_NAME of the data source ("PostgreSQL", "SQLite", ...); empty when unknown.
QString odbc_dbms_name(const QSqlDatabase& db);
// Sets the isolation of the next transaction to the nearest level the source offers:
// the lowest one at least as strict as asked, else the strictest it has.
void odbc_set_isolation(const QSqlDatabase& db, isolation_level level);

} // namespace morv::detail
