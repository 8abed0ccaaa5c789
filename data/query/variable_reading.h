#pragma once
// Where variable objects get their values while records are walked: a column of the
// section's query (kind 0), an aggregate on the child section's query (kind 2), a
// command of their own (kind 4); kinds 1 and 3 keep their example value. Each value goes
// into the object and into the print section.

#include <QString>

namespace morv {

class cl_sezione;
class label_obj;
class record_chain;
class Field;

// object is the variable's index in the page's object table; position that of the print
// section in the chain; empty whether the value is captured as empty.

// The value of a kind-2 variable; false (after showing why) when it cannot be read.
bool get_SQL_group_expression(label_obj& variable, int object, record_chain& chain, int position,
                              bool empty);
// The value of a kind-4 variable; false (after showing why) when it cannot be read.
bool get_SQL_isolato(label_obj& variable, int object, record_chain& chain, int position,
                     bool empty);

namespace detail {

// Kind 0: the column named by the object (or its caption), from the section's query. A
// missing column shows "colonna non trovata nella query" and abandons.
void read_column_variable(label_obj& variable, int object, record_chain& chain, int position,
                          bool empty);
// Kinds 1 and 3: the example value, and an empty value in the print section.
void read_parameter_variable(label_obj& variable, int object, record_chain& chain, int position);

// Puts a value read for a variable into the object (to be formatted when asked) and into
// the print section.
void store_variable_value(label_obj& variable, int object, record_chain& chain, int position,
                          const QString& value, int data_type, bool empty);

// The value text of a column as print sections hold it: a time as hh:mm (midnight
// empty), a date as dd/MM/yyyy, an empty number as "0", anything else as its text.
QString column_value_text(const Field& field);

// Running totals start again from 0 (each logical page's walk starts them).
void reset_running_totals();

// "Sezione: <...>\r\ncampo: <...>\r\n\r\ncolonna: <...>\r\n\r\n", the start of the
// messages about a variable.
QString variable_description(const label_obj& variable, const QString& column);

} // namespace detail

} // namespace morv
