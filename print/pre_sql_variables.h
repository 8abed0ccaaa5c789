#pragma once
// Variables whose value an SQL statement gives once, before the records are read.

#include <QString>

namespace morv {

class cl_logical_page;
class label_obj;

// Runs the SQL of a kind-3 variable ("SQL syntax pre-elaborato") with the references of
// the page's main section expanded; the first column of the first row becomes its example
// value and its value (empty without rows). A failure is shown and the print goes on.
void run_preprocessed_sql_variable(cl_logical_page& page, label_obj& variable);

// The default of a parameter whose example value is SQL: the statement, expanded, gives
// the value. A failure is shown and abandons the pagination.
void run_sql_default_value(cl_logical_page& page, label_obj& variable);

} // namespace morv
