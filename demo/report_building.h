#pragma once
// Small helpers for reports built in code (the demo and the benchmark reports): design
// pixels from centimetres, and a section appended to a logical page.

#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/print_units.h"

#include <memory>

namespace morv::report_building {

inline int px_x(double cm) {
    return design_scale().x(cm);
}
inline int px_y(double cm) {
    return design_scale().y(cm);
}

// Appends section count + 1 under `parent` on logical page 1.
inline cl_sezione& add_section(cl_logical_page& page, int parent, const QString& name) {
    const int n = ++page.section_count;
    page.set_section(n, std::make_unique<cl_sezione>(n, parent, 1));
    cl_sezione& s = *page.section(n);
    s.set_name(name);
    return s;
}

} // namespace morv::report_building
