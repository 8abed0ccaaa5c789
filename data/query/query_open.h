#pragma once
// Opening a section's query: its SQL with macros expanded and references substituted, on
// the report's database.

namespace morv {

class cl_sezione;

// Nothing happens when the query is open. With open_parents the parent sections' queries
// are opened first (their values feed this one's references). A failing query shows
// "Sezione <name> : errore durante l'esecuzione del comando SQL" with the SQL, an empty
// text where none is allowed "Sezione <name> : nessun comando SQL"; both abandon.
void query_open(cl_sezione& section, bool open_parents, bool empty_allowed, bool runtime);

} // namespace morv
