#pragma once
// Reading a section's records into print sections: one per record pass, each followed by
// the print sections of the child sections for that record.

namespace morv {

class cl_sezione;
class record_chain;

// Opens the section's query (its parents first), and for each record appends a print
// section with the values of the section's objects, runs the section's script and walks
// the child sections; closes the query. Returns the number of passes that produced
// output. Failures have been shown and abandon (or raise, for the engine's own errors).
int walk_records(cl_sezione& section, record_chain& chain);

} // namespace morv
