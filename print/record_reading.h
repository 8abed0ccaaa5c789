#pragma once
// Reading a logical page's records into snapshots: the data layer's record walk, unless a
// test installs its own records.

#include <functional>

namespace morv {

class cl_logical_page;
class cl_print_chain;
class cl_sezione;
class record_chain;

// Appends the snapshots of a section and (recursively) of its child for every record;
// returns the number of snapshots kept.
using records_walker = std::function<int(cl_sezione& section, record_chain& chain)>;
// Installs a walker (null restores the data layer's walk) and returns the previous one.
records_walker set_records_walker(records_walker walker);

// Reads the main section of the current logical page into the chain.
int read_records(cl_logical_page& page, cl_sezione& main, cl_print_chain& chain);

} // namespace morv
