#pragma once
// Moving a snapshot's values in and out of the objects of its section.

namespace morv {

class cl_logical_page;
struct cl_print_section;

// Sets the objects of the snapshot's section from its values: printable text (the
// alternate text when asked and the object has one), hidden flag, top shift and stretch;
// then the section's image objects load their pictures. A missing value aborts.
void restore_values(cl_logical_page& page, const cl_print_section& snapshot,
                    bool alternate = false);
// The reverse; with positions_only the texts stay as they are in the snapshot.
void save_values(cl_logical_page& page, cl_print_section& snapshot, bool positions_only = false,
                 bool alternate = false);
// Empty value slots for every object of the section (a snapshot made by composition).
void add_value_slots(const cl_logical_page& page, cl_print_section& snapshot);

} // namespace morv
