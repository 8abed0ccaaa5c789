#pragma once

namespace morv {

// Everything a program needs before it opens a report: the printer layer, the data layer
// (connections, queries, stored procedures), the formula engine with its database queries,
// and the report-file reader and writer. Call it once, before the global context exists.
void install_report_engine();
// What the engine keeps open across reports: the temporary databases of the session.
void shut_down_report_engine();

} // namespace morv
