/*
 * Draws the snapshots placed on a physical page to the preview or printer described by the draw
 * target. draw_page takes them in placement order and tells draw_snapshot whether the same section
 * comes again later on the page. draw_snapshot loads the values into the page's objects, prints
 * them in table order and ends with the section's rectangle or bottom line. Snapshots of one
 * section share the same objects, so each must be printed before the next is restored.
 */
#include "snapshot_draw.h"

#include "print_section.h"
#include "section_print_objects.h"
#include "section_values.h"

#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/graphic_obj.h"
#include "objects/objects_manager.h"
#include "objects/print_units.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

namespace morv {

namespace {

int cm_to_design(double cm) {
    return design_scale().y(cm);
}

void draw_section_graphics(cl_logical_page& page, const cl_print_section& copy,
                           const draw_target& t, int x, int y, bool another_follows) {
    cl_sezione* sec = page.section(copy.section);
    const int draw = sec->draw();
    // Mode 1 draws its rectangle every time. Other non-zero modes draw a line, which the section's
    // last snapshot on the page gets only with draw_last_line: of three snapshots, the first two
    // have it otherwise.
    if (draw == 0 || !(draw == 1 || sec->draw_last_line || another_follows))
        return;
    objs_type* reference = objects_manager().find_by_name_in(page, sec->obj_pos_width, any_kind);
    if (!reference) {
        show_message(QStringLiteral("E' stato richiesto di tracciare una linea sul fondo della "
                                    "sezione, ma non è possibile reperire l'oggetto di "
                                    "riferimento per posizione e dimensione"),
                     QStringLiteral("Sezione ") + sec->name(), mb::icon_error);
        // The code below uses reference without a check and so relies on abandon() not returning.
        abandon();
    }
    graphic_obj shape(draw == 1 ? kind::rettangolo : kind::linea, copy.section);
    const int height = cm_to_design(copy.height);
    // The reference object gives only left edge and width; the vertical extent is the snapshot's
    // height, measured from its top.
    if (draw == 1)
        shape.set_bounds(reference->left(), 0, reference->width(), height);
    else
        shape.set_bounds(reference->left(), height, reference->width(), 0);
    if (const graphic_obj* g = reference->as_graphic())
        shape.thickness = g->thickness;
    print_request r;
    r.preview = t.preview;
    r.printer = t.printer;
    r.to_preview = t.to_preview;
    r.scale = t.scale;
    r.x = x;
    r.y = y;
    r.printing_flag = t.printing_flag;
    shape.print(r);
}

} // namespace

void draw_snapshot(cl_logical_page& page, int pg, const cl_print_section& copy,
                   const draw_target& t, bool another_follows) {
    const int x = t.left_offset;
    const int y = t.top_offset + t.scale.y(copy.y);
    // Must precede the loop, which reads the hidden flag, top shift and stretch set here.
    restore_values(page, copy);
    cl_section_print_objects& table = print_table(*page.section(copy.section));
    for (int i = 1; i <= table.count; ++i) {
        const int e = table.entry[i - 1];
        if (cl_section_print_objects::is_child(e))
            continue;
        objs_type* o = record_at(page, e);
        if (!o || o->hidden)
            continue;
        // Visibility rule and print condition are tested here just for images and graphics; other
        // objects depend on the hidden flag alone.
        if ((o->is_image() || o->is_graphic()) &&
            (objects_manager().visibility_hides(o->visibility_rule, pg, true, copy.first_page,
                                                copy.last_page, o->section) ||
             !objects_manager().print_if(*o)))
            continue;
        print_request r;
        r.preview = t.preview;
        r.printer = t.printer;
        r.to_preview = t.to_preview;
        r.scale = t.scale;
        r.x = x;
        r.y = y;
        // A fixed object ignores the shift but still takes its stretch.
        r.top_shift = o->common.fixed_position ? 0 : t.scale.y(o->top_shift);
        r.stretch = t.scale.y(o->stretch);
        r.record_first_page = copy.first_page;
        r.record_last_page = copy.last_page;
        r.text_buffer = t.text_buffer;
        r.printing_flag = t.printing_flag;
        o->print(r);
    }
    draw_section_graphics(page, copy, t, x, y, another_follows);
}

void draw_page(cl_logical_page& page, const cl_print_page& physical, const draw_target& t) {
    for (std::size_t k = 0; k < physical.placed.size(); ++k) {
        // With sections 3, 1, 3 on the page, only the first snapshot has a follower.
        bool follows = false;
        for (std::size_t j = k + 1; j < physical.placed.size() && !follows; ++j)
            follows = physical.placed[j].section == physical.placed[k].section;
        draw_snapshot(page, physical.number, physical.placed[k], t, follows);
    }
}

} // namespace morv
