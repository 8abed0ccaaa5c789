/*
 * Draws a physical page through a sink: the sink gives painter, scale and units, the print profile
 * gives the margins, and render_page joins them into the target for draw_page.
 */
#include "page_renderer.h"

#include "snapshot_draw.h"

#include "model/logical_page.h"
#include "model/print_profile.h"
#include "objects/print_units.h"

namespace morv {

page_sink preview_sink(QPainter& painter) {
    return {&painter, preview_scale(), true, nullptr};
}

page_sink printer_sink(QPainter& painter, text_page_buffer* text) {
    return {&painter, printer_scale(), false, text};
}

void render_page(cl_logical_page& page, const cl_print_page& physical, const page_sink& sink,
                 bool* printing_flag) {
    const cl_print_profile& profile = page.current_profile();
    draw_target t;
    t.to_preview = sink.preview;
    (sink.preview ? t.preview : t.printer) = sink.painter;
    t.scale = sink.scale;
    // The margins go through the sink's own scale, so the page's origin falls at the same place on
    // screen and paper.
    t.left_offset = sink.scale.x(profile.margin_left);
    t.top_offset = sink.scale.y(profile.margin_top);
    t.text_buffer = sink.text;
    t.printing_flag = printing_flag;
    draw_page(page, physical, t);
}

} // namespace morv
