#pragma once
// Drawing placed snapshots: a section's objects from their stored shifts and stretches,
// and the section's rectangle or bottom line. The page renderer (page_renderer.h) is the
// way in for the sinks.

#include "model/device_scale.h"

class QPainter;

namespace morv {

class cl_logical_page;
class text_page_buffer;
struct cl_print_page;
struct cl_print_section;

struct draw_target {
    bool to_preview = false;
    QPainter* preview = nullptr;
    QPainter* printer = nullptr;
    // The target's density: the copies' positions, shifts and stretches convert with it.
    device_scale scale;
    // Target pixels of the logical page's printable origin.
    int left_offset = 0;
    int top_offset = 0;
    text_page_buffer* text_buffer = nullptr;
    // The printing job's re-entry flag of the object print operation (see print_request).
    bool* printing_flag = nullptr;
};

// Draws one placed copy on physical page physical_page; another_follows tells that a later
// copy of the same section is on the page (a bottom line is drawn between copies).
void draw_snapshot(cl_logical_page& page, int physical_page, const cl_print_section& copy,
                   const draw_target& target, bool another_follows);
// Draws every placed copy of a physical page in placing order.
void draw_page(cl_logical_page& page, const cl_print_page& physical, const draw_target& target);

} // namespace morv
