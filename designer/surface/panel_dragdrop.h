#pragma once
// TPanel_dragdrop: the one drag in progress on the design surface, and the rules of a
// drag step and a drop, in design pixels of the dragged object's section.

#include <QPoint>
#include <QRect>

namespace morv {

class objs_type;

// The cursor an object shows: every object the four-way one; an image its sizing ones
// over its edges.
enum class object_cursor { size_all, size_ns, size_we };

struct TPanel_dragdrop {
    // The cursor confinement while the drag is set up, then the moved object's outline.
    QRect current;
    // Where the drag began; (-1, -1) while idle.
    int x0 = -1;
    int y0 = -1;
    // Which edge an image resize grips.
    bool left_edge = false;
    bool top_edge = false;
    // The section of the drag; 0 before it is known.
    int section = 0;
    bool h_resize = false;
    bool v_resize = false;
    // Where the mouse may go while the drag runs (section pixels); the cursor is held
    // inside it as a confined cursor would be.
    QRect confinement;
    // The object dragged (the first selected one) while a drag runs.
    objs_type* dragged = nullptr;

    bool started() const { return x0 != -1 || y0 != -1; }
    bool moving() const { return started() && !h_resize && !v_resize; }
    // Back to idle (the resize flags are cleared by the drop itself).
    void reset();
};

// The process's one drag.
TPanel_dragdrop& panel_dragdrop();

// The cursor of an image at a point of its section, with the edge flags it sets.
object_cursor image_cursor_at(const objs_type& image, QPoint point, TPanel_dragdrop& drag);

// The rectangle the mouse may move in, relative to the section panel, once the drag
// started at (x0, y0) on an object; panel_size in design pixels.
QRect drag_confinement(const objs_type& object, const TPanel_dragdrop& drag, QPoint panel_size);
// A point held inside the confinement.
QPoint confine(QPoint point, const QRect& confinement);
// An image resize step at the point: applied to the object at once.
void resize_step(objs_type& image, QPoint point, const TPanel_dragdrop& drag);
// The outline of a move to the point: the snapped left and top, the object's size.
QRect move_outline(const objs_type& object, QPoint point, const TPanel_dragdrop& drag);

} // namespace morv
