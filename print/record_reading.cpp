/*
 * Sends the reading of a main section's records to the installed walker or, while the static slot
 * is empty as it is at start, to walk_records.
 */
#include "record_reading.h"

#include "print_chain.h"

#include "data/query/record_walk.h"

#include <utility>

namespace morv {

namespace {

records_walker& installed() {
    static records_walker w;
    return w;
}

} // namespace

records_walker set_records_walker(records_walker walker) {
    return std::exchange(installed(), std::move(walker));
}

int read_records(cl_logical_page&, cl_sezione& main, cl_print_chain& chain) {
    if (installed())
        return installed()(main, chain);
    return walk_records(main, chain);
}

} // namespace morv
