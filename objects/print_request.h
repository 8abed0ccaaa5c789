#pragma once
// The arguments of an object's print operation, as the page composition passes them, and
// what the operation hands back.

#include "model/device_scale.h"

#include <QString>

class QPainter;

namespace morv {

// The text-only page buffer of the print engine: text written at a row and column
// (both from 1).
class text_page_buffer {
public:
    virtual ~text_page_buffer() = default;
    virtual void write(int row, int column, const QString& text) = 0;
};

struct print_request {
    // Output goes to the preview canvas when previewing, else to the printer canvas;
    // text is always measured on the printer canvas (a canvas at the printer's density
    // stands in when it is null).
    QPainter* preview = nullptr;
    QPainter* printer = nullptr;
    // Origin of the object's section, in pixels of the target (preview or printer).
    int x = 0;
    int y = 0;
    bool to_preview = false;
    // The target's density; without one the object draws at the measures' preview density
    // or at the printer's, as to_preview says (see target_scale).
    device_scale scale;
    // In and out: the vertical displacement of the object; on return it includes the
    // growth the object caused (target pixels).
    int top_shift = 0;
    // Out: the object's bottom below the origin (target pixels); 0 when it printed nothing.
    int bottom = 0;
    // Growth of a frame or line (target pixels).
    int stretch = 0;
    // Height available below the origin; 0 means no limit.
    int available_height = 0;
    // The object must be placed on this page (it is the first on it).
    bool must_place = false;
    // Physical pages on which the record started and ended (0 when not yet known).
    int record_first_page = 0;
    int record_last_page = 0;
    // Where a text-only report's lines go when printing (not previewing).
    text_page_buffer* text_buffer = nullptr;
    // The printing job's re-entry flag of the object print operation (its
    // job_print_state::object_printing); without a job, one flag of the process stands in.
    bool* printing_flag = nullptr;
    // The designer's surface: the object draws as it is shown while editing (a text its
    // caption in its shown colours, the selection and hidden objects marked), with no
    // visibility rule, print-if condition or computed value involved. Goes to the preview.
    bool design = false;

    device_scale target_scale() const;
};

} // namespace morv
