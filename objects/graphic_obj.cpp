/*
 * Draws frames and lines twice over: paint works on the control's own surface from origin 0,0,
 * while print_object converts the design edges to device coordinates and adds the request's
 * offsets. In design mode both take the colour from designer_pen_colour, so selection and
 * visibility look the same either way; a real print uses the line's own colour.
 */
#include "graphic_obj.h"

#include "print_units.h"

#include "model/globale.h"

#include <QPainter>
#include <QPen>

namespace morv {

namespace {

void draw_shape(QPainter& painter, bool frame, QPoint top_left, QPoint bottom_right, int thickness,
                colour_ref colour) {
    painter.save();
    QPen pen = painter.pen();
    // Qt takes a pen width of 0 as a cosmetic pen, so at least 1 is set.
    pen.setWidth(std::max(thickness, 1));
    pen.setColor(to_qcolor(colour));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The outline is an open polyline that returns to its start. The square caps fill the corner
    // where its ends meet, as the miter joins do for the other three.
    if (frame) {
        const QPoint corners[] = {top_left,
                                  {bottom_right.x(), top_left.y()},
                                  bottom_right,
                                  {top_left.x(), bottom_right.y()},
                                  top_left};
        painter.drawPolyline(corners, 5);
    } else {
        painter.drawLine(top_left, bottom_right);
    }
    painter.restore();
}

} // namespace

graphic_obj::graphic_obj(int kind_, int section_) : objs_type(section_), graphic_kind(kind_) {
}

// A stroke from 0 to the extent covers extent + 1 pixels: 90 gives 91. A level line with extent
// height 0 and thickness 3 gets max(1, 3) = 3 and is not cut off.
QSize graphic_obj::control_size() const {
    return {std::max(extent_width() + 1, thickness), std::max(extent_height() + 1, thickness)};
}

QSize graphic_obj::measured_size() const {
    if (graphic_kind != kind::linea)
        return {extent_width(), extent_height()};
    return {std::max(extent_width(), thickness), std::max(extent_height(), thickness)};
}

// Selection goes before visibility. A red line turns green when selected, since red would show no
// change.
colour_ref graphic_obj::designer_pen_colour() const {
    if (common.selected)
        return line_colour == colour_red ? colour_green : colour_red;
    return visibility_rule == 1 ? colour_silver : line_colour;
}

void graphic_obj::paint(QPainter& painter) const {
    if (graphic_kind == kind::rettangolo) {
        // Down the left side, along the bottom, up the right side, back along the top.
        painter.save();
        QPen pen(to_qcolor(designer_pen_colour()));
        pen.setWidth(std::max(thickness, 1));
        painter.setPen(pen);
        const QPoint path[] = {{0, 0},
                               {0, extent_height()},
                               {extent_width(), extent_height()},
                               {extent_width(), 0},
                               {0, 0}};
        painter.drawPolyline(path, 5);
        painter.restore();
    } else {
        draw_shape(painter, false, {0, 0}, {extent_width(), extent_height()}, thickness,
                   designer_pen_colour());
    }
}

void graphic_obj::show_selected(bool on) {
    common.selected = on;
}

bool graphic_obj::print_object(print_request& r) {
    const Tglobale* g = globale_if_any();
    // An object with visibility rule 1 is left out of a real print but still drawn in the
    // designer.
    if ((g && g->textmode_report) || (visibility_rule == 1 && !r.design))
        return true;
    const int y = r.y + r.top_shift;
    const device_scale target = r.target_scale();
    QPoint top_left{design_to_x(target, left()), design_to_y(target, top())};
    QPoint bottom_right{design_to_x(target, left() + extent_width()),
                        design_to_y(target, top() + extent_height())};
    top_left += QPoint(r.x, y);
    // The stretch moves just the lower end: with edges at 100 and 150 and a stretch of 20, a frame
    // runs from 100 to 170, and a sloping line becomes steeper.
    bottom_right += QPoint(r.x, y + r.stretch);
    if (QPainter* painter = r.to_preview ? r.preview : r.printer)
        draw_shape(*painter, graphic_kind == kind::rettangolo, top_left, bottom_right, thickness,
                   r.design ? designer_pen_colour() : line_colour);
    return true;
}

} // namespace morv
