/*
 * Applies one arrow-key step to the selected objects of the current page and puts text objects
 * back on their grid. The step is worked out once per key press, then tested against each object's
 * own limits, so one object stopped at an edge does not hold back the others. Changes go straight
 * into the page's objects, and the report is marked modified only if some geometry really changed.
 */
#include "keyboard_moves.h"

#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"

namespace morv {

int keyboard_step(bool horizontal, bool ctrl) {
    const Tglobale* g = globale_if_any();
    const int grid = g ? g->griglia : 1;
    if (g && g->textmode_report) {
        // Without a positive character pitch the horizontal step falls back to the grid step.
        const int step = horizontal && g->textmode_cpi > 0
                             ? textmode_screen_char_width_rounded(g->textmode_cpi)
                             : grid;
        return ctrl ? 3 * step : step;
    }
    return ctrl ? grid : 1;
}

bool keyboard_move(arrow key, bool resize, bool ctrl) {
    cl_logical_page& page = current_page();
    if (page.selected_count() == 0)
        return false;
    const bool horizontal = key == arrow::left || key == arrow::right;
    const int s = keyboard_step(horizontal, ctrl);
    const int page_width = cm_to_screen_x(page.page_width);
    const int page_height = cm_to_screen_y(page.page_height());
    bool changed = false;
    for (int i = 1; i <= page.object_count; ++i) {
        if (!page.selected(i))
            continue;
        objs_type* o = record_at(page, i);
        if (!o)
            continue;
        // An object whose section is not found is limited by the page height instead.
        const cl_sezione* section = page.section_or_null(o->section);
        const int section_height = section ? cm_to_screen_y(section->height) : page_height;
        const int l = o->left(), t = o->top(), w = o->width(), h = o->height();
        const QRect before = o->geometry;
        if (resize) {
            if (label_obj* text = o->as_label())
                text->auto_size = false;
            switch (key) {
            case arrow::left:
                if (w >= s)
                    o->set_width(w - s);
                break;
            case arrow::up:
                if (h >= s)
                    o->set_height(h - s);
                break;
            case arrow::right:
                // The sum is the last pixel covered after the step: with l 700, w 90 and s 10 it
                // is 799, which fits a page 800 wide. A step that does not fit is dropped whole,
                // not shortened.
                if (l + w + s - 1 < page_width)
                    o->set_width(w + s);
                break;
            case arrow::down:
                if (t + h + s - 1 < page_height)
                    o->set_height(h + s);
                break;
            }
        } else {
            switch (key) {
            case arrow::left:
                if (l >= s)
                    o->set_left(l - s);
                break;
            case arrow::up:
                if (t >= s)
                    o->set_top(t - s);
                break;
            case arrow::right:
                if (l + w + s - 1 < page_width)
                    o->set_left(l + s);
                break;
            case arrow::down:
                // Moving down is bounded by the section, since top counts from there.
                if (t + h + s - 1 < section_height)
                    o->set_top(t + s);
                break;
            }
        }
        changed = changed || o->geometry != before;
    }
    if (changed)
        mark_report_modified();
    // True even if every object was blocked: it reports a selection, not a change.
    return true;
}

void snap_all_objects() {
    cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (o && o->is_text())
            o->move_to(o->snap_left(o->left()), o->snap_top(o->top()));
    }
}

} // namespace morv
