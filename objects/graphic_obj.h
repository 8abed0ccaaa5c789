#pragma once
// Frame (kind 5, a rectangle outline) and line (kind 6) objects. Width and height are the
// extent; the control is one pixel larger, and at least as large as the thickness.

#include "colour.h"
#include "objs_type.h"

#include <QSize>

class QPainter;

namespace morv {

class graphic_obj : public objs_type {
public:
    static constexpr int default_extent_width = 90;
    static constexpr int default_extent_height = 50;

    graphic_obj(int kind, int section);

    int kind_code() const override { return graphic_kind; }

    // Attributes, in the order the object declares them.
    int graphic_kind;
    // Pen width in device pixels (at least 1 when drawing).
    int thickness = 1;
    colour_ref line_colour = colour_black;
    // Stored and edited; nothing fills with it.
    colour_ref background_colour = colour_white;

    int extent_width() const { return width(); }
    int extent_height() const { return height(); }
    // max(extent + 1, thickness) in each direction.
    QSize control_size() const;
    // The size hit testing measures: a line is at least as large as its thickness.
    QSize measured_size() const;

    // The designer's pen colour for the selection and visibility state.
    colour_ref designer_pen_colour() const;
    // Draws the outline or line on the control's own surface (origin at its top-left).
    void paint(QPainter& painter) const;
    void show_selected(bool selected) override;

protected:
    bool print_object(print_request& request) override;
};

} // namespace morv
