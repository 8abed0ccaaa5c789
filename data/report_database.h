#pragma once
// The report's connections: db_morvane configured from the report's settings, and
// db_report, the connection printing makes on first need. db_report belongs to the global
// context: it goes when the global context's db_morvane goes.

#include <QString>
#include <QStringList>

namespace morv {

class connection;

// Reconfigures db_morvane: remembers whether it was connected, disconnects it, sets the
// report's db_use_alias and db_alias_or_driver, the connection's alias or driver, login
// prompt and parameters (and db_params), and reconnects it when it was connected.
// A db_report made with other settings is closed, so that the next print uses these.
void apply_connection(bool login_prompt, const QString& name, bool use_alias,
                      const QStringList& params);

// True when db_report exists or could be made and connected. A failure shows "Errore
// durante la connessione a " + the report's alias or driver; with the login prompt off it
// is tried once more with the prompt on. A report that names no database has no
// db_report (its queries go to the local database) and nothing is shown.
bool open_report_database();
// "db_report" when it exists or open_report_database succeeds, else empty.
QString report_database_name();
// The database a print's queries go to: "db_report", or empty (the local database) for a
// report that names no database. When the report's own database cannot be opened the run
// stops (open_report_database has shown why): its queries never go elsewhere.
QString print_database_name();

// db_report when it exists (for the current global context); null otherwise.
connection* db_report();
// Disconnects and forgets db_report.
void close_report_database();
// After a failure on db_report: when the connection no longer answers (the server went
// away), it is forgotten, so that the next print connects again.
void check_report_database();

// The global context's db_morvane as a real connection; an error when the data layer's
// connections are not installed.
connection& db_morvane_connection();

namespace detail {
// A connection is being destroyed: when it is the db_morvane that db_report belongs to,
// db_report goes too.
void connection_gone(const connection* gone);
} // namespace detail

} // namespace morv
