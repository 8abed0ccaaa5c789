#pragma once
// The one page renderer: a placed physical page drawn onto any painter. The places that
// show or print pages (the preview bitmap, the printer's document and with it the PDF
// printer, image files) are sinks: each hands the renderer its painter and its device's
// scale.

#include "snapshot_draw.h"

namespace morv {

struct page_sink {
    QPainter* painter = nullptr;
    device_scale scale;
    // The objects draw in preview pixels and measure text at the printer's density; else
    // they draw in printer pixels and measure text on the painter's own device.
    bool preview = false;
    // Where a text-only report's lines go (printer sinks only).
    text_page_buffer* text = nullptr;
};

// The preview bitmap: the preview density of the measures (their zoom applies).
page_sink preview_sink(QPainter& painter);
// The printer's document, or an image at the printer's density.
page_sink printer_sink(QPainter& painter, text_page_buffer* text = nullptr);

// Draws every placed copy of the physical page, the logical page's printable origin at its
// print profile's margins; printing_flag is the printing job's re-entry flag of the object
// print operation (see print_request).
void render_page(cl_logical_page& page, const cl_print_page& physical, const page_sink& sink,
                 bool* printing_flag = nullptr);

} // namespace morv
