#pragma once
// The transaction log of the database behind the "MORVANE" ODBC data source, which the
// designer deletes when it closes its connections: the data source's DATABASE file with
// its extension replaced by "LOG".

#include <QString>

namespace morv {

// unixODBC's system file of data sources ($ODBCSYSINI/odbc.ini, else /etc/odbc.ini), then
// the user's ($ODBCINI, else ~/.odbc.ini).
QStringList odbc_ini_files();
// The log file's path; empty when no file names the data source's DATABASE, or when that
// name has no extension (there is then no log name to derive, and no file to delete).
QString morvane_log_file_path();
// The log of a database file: its extension replaced by "LOG"; empty without extension.
QString transaction_log_name(const QString& database_file);
// Deletes it; every failure is ignored.
void delete_morvane_log_file();

} // namespace morv
