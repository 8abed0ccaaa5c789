/*
 * Works out what dragging an object with the mouse does, with the state of the one drag held in a
 * shared TPanel_dragdrop. image_cursor_at records the gripped edge, drag_confinement turns that
 * edge or the start point into the range open to the mouse, and confine holds a point inside it.
 * resize_step then changes the object at once, while move_outline only returns a rectangle.
 */
#include "panel_dragdrop.h"

#include "objects/objs_type.h"

#include <algorithm>

namespace morv {

namespace {

constexpr int grip = 6;

bool within(int v, int low, int high) {
    return v >= low && v <= high;
}

} // namespace

void TPanel_dragdrop::reset() {
    current = QRect();
    confinement = QRect();
    x0 = -1;
    y0 = -1;
    section = 0;
    dragged = nullptr;
}

TPanel_dragdrop& panel_dragdrop() {
    static TPanel_dragdrop drag;
    return drag;
}

object_cursor image_cursor_at(const objs_type& o, QPoint p, TPanel_dragdrop& drag) {
    const int l = o.left(), t = o.top(), w = o.width(), h = o.height();
    drag.left_edge = false;
    drag.top_edge = false;
    const bool horizontal = within(p.x(), l, l + grip) || within(p.x(), l + w - grip, l + w);
    const bool vertical = within(p.y(), t, t + grip) || within(p.y(), t + h - grip, t + h);
    // At a corner both bands match and the vertical one wins, so left_edge stays false there.
    if (vertical) {
        drag.top_edge = within(p.y(), t, t + grip);
        return object_cursor::size_ns;
    }
    if (horizontal) {
        drag.left_edge = within(p.x(), l, l + grip);
        return object_cursor::size_we;
    }
    return object_cursor::size_all;
}

QRect drag_confinement(const objs_type& o, const TPanel_dragdrop& d, QPoint panel) {
    const int l = o.left(), t = o.top(), w = o.width(), h = o.height();
    // Stopping grip pixels short of the opposite edge keeps an image resized at a confined point
    // at least 6 wide.
    if (d.h_resize) {
        if (d.left_edge)
            return QRect(QPoint(0, t), QPoint(l + w - grip, t + h));
        return QRect(QPoint(l + grip, t), QPoint(panel.x(), t + h));
    }
    if (d.v_resize) {
        if (d.top_edge)
            return QRect(QPoint(l, 0), QPoint(l + w, t + h - grip));
        return QRect(QPoint(l, t + grip), QPoint(l + w, panel.y()));
    }
    // With l = 10, w = 100, x0 = 15 and a panel 500 wide, x runs from 5 to 404, which puts the
    // object's left at 0 to 399 before snapping.
    return QRect(QPoint(d.x0 - l, d.y0 - t),
                 QPoint(d.x0 + panel.x() - w - l - 1, d.y0 + panel.y() - h - t - 1));
}

QPoint confine(QPoint p, const QRect& c) {
    // An invalid rectangle, as reset() leaves it, sets no limit; std::clamp must not get a low
    // bound above the high one.
    if (!c.isValid())
        return p;
    return {std::clamp(p.x(), c.left(), c.right()), std::clamp(p.y(), c.top(), c.bottom())};
}

void resize_step(objs_type& o, QPoint p, const TPanel_dragdrop& d) {
    const int l = o.left(), t = o.top(), w = o.width(), h = o.height();
    if (d.h_resize) {
        // The right edge stays put: left 10, width 100 and a point at 30 give left 30, width 80.
        if (d.left_edge)
            o.set_bounds(p.x(), t, w + l - p.x(), h);
        else
            o.set_width(p.x() - l);
    } else if (d.v_resize) {
        if (d.top_edge)
            o.set_bounds(l, p.y(), w, h + t - p.y());
        else
            o.set_height(p.y() - t);
    }
}

QRect move_outline(const objs_type& o, QPoint p, const TPanel_dragdrop& d) {
    const int left = o.snap_left(o.left() + p.x() - d.x0);
    const int top = o.snap_top(o.top() + p.y() - d.y0);
    return QRect(left, top, o.width(), o.height());
}

} // namespace morv
