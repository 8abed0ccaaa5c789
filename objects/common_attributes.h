#pragma once
// What every object has besides its geometry: the layout flags the print engine reads
// and the print-if condition.
//
// Two attributes of the common block live on the page object instead, because the page
// code reads them there: the section number (page_object::section) and the
// bottom-anchored flag (page_object::anchored_bottom).

#include <QString>

namespace morv {

struct cl_common_attributes {
    // True while the object is selected in the designer; never stored.
    bool selected = false;
    // Print-time shifts caused by objects above do not move the object.
    bool fixed_position = false;
    // A text printed on more than one line moves the objects below it down.
    bool push_down = true;
    // A logical expression; empty means always print.
    QString print_if;
};

} // namespace morv
