#include "section_fit.h"

#include "logical_page.h"
#include "misure.h"
#include "page_object.h"
#include "sezione.h"

#include <algorithm>

namespace morv {

namespace {

// How far a frame or line may reach over a section border before it counts as enclosing
// the section rather than straddling its border.
constexpr int border_tolerance = 2;

int top_of(const page_object& o) {
    return o.geometry.y();
}
int bottom_of(const page_object& o) {
    return o.geometry.y() + o.geometry.height();
}

void move_top(page_object& o, int top) {
    if (top != top_of(o))
        o.move_to(o.geometry.x(), top);
}

} // namespace

void fit_into_section(const cl_logical_page& page, page_object& o) {
    const cl_sezione* own = page.section(o.section);
    if (!own)
        return;
    const int own_height = cm_to_screen_y(own->height);
    if (bottom_of(o) > own_height)
        move_top(o, own_height - o.geometry.height());
    if (top_of(o) < 0)
        move_top(o, 0);

    // The panels of the child sections cover their part of this section: an object that
    // straddles the top or bottom border of one moves out of it.
    for (int c = 1; c <= page.section_count; ++c) {
        const cl_sezione* child = page.section(c);
        if (!child || c == o.section || child->parent() != o.section)
            continue;
        const int strip_top = cm_to_screen_y(child->top);
        const int strip_bottom = cm_to_screen_y(child->top + child->height);
        for (int border : {strip_top, strip_bottom}) {
            if (!(top_of(o) < border && bottom_of(o) > border))
                continue;
            if (o.is_graphic_kind() && top_of(o) < border - border_tolerance &&
                bottom_of(o) > border + border_tolerance)
                continue;
            if (border == strip_top)
                move_top(o, std::max(0, strip_top - o.geometry.height()));
            else
                move_top(o, strip_bottom);
        }
    }
}

void fit_objects_into_section(const cl_logical_page& page, int section) {
    for (int i = 1; i <= page.object_count; ++i)
        if (page_object* o = page.object(i); o && (section == 0 || o->section == section))
            fit_into_section(page, *o);
}

void fit_objects_into_page_width(const cl_logical_page& page) {
    const int width = cm_to_screen_x(page.page_width);
    for (int i = 1; i <= page.object_count; ++i) {
        page_object* o = page.object(i);
        if (o && o->geometry.x() + o->geometry.width() > width)
            o->move_to(std::max(0, width - o->geometry.width()), top_of(*o));
    }
}

} // namespace morv
