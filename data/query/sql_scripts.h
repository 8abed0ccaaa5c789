#pragma once
// SQL run around the records: commands without result set, the report's opening and
// closing scripts (inside the report's transaction when it asks for one), the sections'
// per-record scripts and their index scripts.

#include <QString>

namespace morv {

class cl_sezione;
class Query;

// Runs the text as a command without result set: on the database of the given query,
// or, with none, on db_report when it exists, else on db_morvane's database.
void exec_sql(const Query* query, const QString& text);

// A script that may be a call of a declared stored procedure: the call runs when it is
// one (its failure raises its message), otherwise the text runs as a command.
void run_procedure_or_sql(const QString& database_name, const QString& text);

// A section's start-record script: its lines joined with spaces, evaluated as a text
// formula and run on the section's database. A failure is shown titled "Generazione
// indice" and abandons.
void run_start_record_sql(cl_sezione& section);

enum class report_scripts { pre, post };
// pre, before the first logical page: the report's transaction when it uses one, then
// the opening scripts 1 to 3; a failing script is shown and abandons (the print stops).
// post, after the last page: the closing script; a failure is shown and the run goes on.
void run_report_scripts(report_scripts which);
// When the print ends: the open transaction of db_report is committed (commit) or rolled
// back. A failure is shown; nothing is raised.
void end_report_transaction(bool commit);

} // namespace morv
