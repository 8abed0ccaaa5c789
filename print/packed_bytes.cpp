/*
 * Packs a list of print values into a writer's bytes and rebuilds it from a reader. Both functions
 * go through the same fields in the same order, since the bytes carry no field marks: a change to
 * one needs the same change in the other.
 */
#include "packed_bytes.h"

namespace morv::packed {

namespace {

// Flags of a value: which of its fields differ from a fresh value's.
enum value_flags : int {
    numeric_kept = 1,
    hidden_copy = 2,
    shifted = 4,
    stretched = 8,
};

} // namespace

void write_values(writer& w, const std::vector<cl_print_campo>& values) {
    w.integer(qsizetype(values.size()));
    for (const cl_print_campo& v : values) {
        w.integer(v.object);
        w.integer(v.data_type);
        w.text(v.value);
        // The two booleans travel in the flags alone and a zero shift or stretch costs no bytes:
        // hidden with a top_shift gives 2 | 4 = 6, then one double.
        const int flags = (v.has_numeric ? numeric_kept : 0) | (v.hidden ? hidden_copy : 0) |
                          (v.top_shift != 0 ? shifted : 0) | (v.stretch != 0 ? stretched : 0);
        w.integer(flags);
        if (flags & numeric_kept)
            w.number(v.numeric);
        if (flags & shifted)
            w.number(v.top_shift);
        if (flags & stretched)
            w.number(v.stretch);
    }
}

void read_values(reader& r, std::vector<cl_print_campo>& values) {
    values.resize(std::size_t(r.integer()));
    for (cl_print_campo& v : values) {
        v.object = int(r.integer());
        v.data_type = int(r.integer());
        v.value = r.text();
        const auto flags = r.integer();
        v.has_numeric = flags & numeric_kept;
        v.hidden = flags & hidden_copy;
        // The doubles must be read in the order they were written; only the flags tell which are
        // there.
        v.numeric = flags & numeric_kept ? r.number() : 0;
        v.top_shift = flags & shifted ? r.number() : 0;
        v.stretch = flags & stretched ? r.number() : 0;
    }
}

} // namespace morv::packed
