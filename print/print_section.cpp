/*
 * Numbers snapshots and holds their values in one of two forms, a vector or packed bytes.
 * pack_values turns the vector into bytes; the accessors go through values(), which unpacks first,
 * so their callers never see the packed form.
 */
#include "print_section.h"

#include "packed_bytes.h"

#include <algorithm>

namespace morv {

int next_instance_id() {
    static int counter = 0;
    return ++counter;
}

cl_print_section::cl_print_section(int section_number)
    : section(section_number), instance_id(next_instance_id()) {
}

// Calling it on values already packed does nothing, since the vector is then empty. Pointers and
// references obtained from values() or value_of do not survive it.
void cl_print_section::pack_values() {
    if (values_.empty())
        return;
    packed::writer w(packed_values_);
    packed::write_values(w, values_);
    packed_values_.squeeze();
    values_ = {};
}

void cl_print_section::unpack_values() const {
    if (packed_values_.isEmpty())
        return;
    packed::reader r(packed_values_);
    packed::read_values(r, values_);
    // Cleared only after the read, because the reader works on these bytes.
    packed_values_ = QByteArray();
}

std::vector<cl_print_campo>& cl_print_section::values() {
    unpack_values();
    return values_;
}

const std::vector<cl_print_campo>& cl_print_section::values() const {
    unpack_values();
    return values_;
}

cl_print_campo* cl_print_section::value_of(int object) {
    for (cl_print_campo& v : values())
        if (v.object == object)
            return &v;
    return nullptr;
}

const cl_print_campo* cl_print_section::value_of(int object) const {
    for (const cl_print_campo& v : values())
        if (v.object == object)
            return &v;
    return nullptr;
}

cl_print_campo& cl_print_section::value_slot(int object) {
    if (cl_print_campo* v = value_of(object))
        return *v;
    // Kept in object order: the capture visits objects in that order anyway.
    std::vector<cl_print_campo>& values = this->values();
    // With objects 2 and 5 present, asking for 4 stops at 5 and inserts before it, giving 2, 4, 5.
    auto at = std::find_if(values.begin(), values.end(),
                           [object](const cl_print_campo& v) { return v.object > object; });
    cl_print_campo fresh;
    fresh.object = object;
    return *values.insert(at, fresh);
}

// The values are copied in whichever form they are in, and first_page carries over.
cl_print_section cl_print_section::continuation() const {
    cl_print_section next = *this;
    next.instance_id = next_instance_id();
    next.remove_mark = false;
    next.last_page = 0;
    return next;
}

} // namespace morv
