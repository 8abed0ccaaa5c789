#pragma once
// The design surface: the scrolling area (sbox) of the designer's main window in which
// the current logical page is laid out at the design scale times the zoom: the ruler
// paint box (pb_out) with the centimetre rulers, the page-sized panel of section 1 and
// the panels of the nested sections inside it. It selects, moves and resizes objects with
// the mouse and the keyboard; every change of the model goes onto the undo stack.

#include "mrv_panel.h"
#include "panel_dragdrop.h"
#include "surface_scale.h"

#include "designer/editing/page_state.h"

#include <QScrollArea>

#include <array>
#include <optional>

class QRubberBand;
class QUndoStack;

namespace morv {

class design_surface;

// The ruler paint box: fills the scrolled area behind the panels.
class ruler_box : public QWidget {
    Q_OBJECT
public:
    explicit ruler_box(design_surface& surface);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    design_surface& surface_;
};

class design_surface : public QScrollArea {
    Q_OBJECT
public:
    // Where panel 1 sits in the ruler box, and how far the scrolled area reaches beyond it.
    static constexpr int page_origin = 30;
    static constexpr int scroll_margin = 15;

    explicit design_surface(QWidget* parent = nullptr);
    ~design_surface() override;

    // The main window's undo stack; edits run without history while there is none.
    void set_undo_stack(QUndoStack* stack) { undo_stack_ = stack; }
    QUndoStack* undo_stack() const { return undo_stack_; }

    // The lock stops every mouse move and resize (the keyboard still moves objects).
    bool locked() const { return locked_; }
    void set_locked(bool locked);

    double zoom() const { return scale_.zoom(); }
    void set_zoom(double zoom);
    void zoom_in() { set_zoom(next_zoom_in(zoom())); }
    void zoom_out() { set_zoom(next_zoom_out(zoom())); }
    const surface_scale& scale() const { return scale_; }

    // Lays out the panels of the current logical page, re-snaps its objects, repaints.
    void show_page();
    // The report view's requests for the panels of one page.
    void place_section_panel(int page, int section);
    void hide_section_panel(int page, int section);
    void show_page_panels(int page, bool visible);
    void color_page_panels(int page, bool external);
    void repaint_panels();

    TMrvPanel* panel(int page, int section) const;
    // The current page's panel of a section.
    TMrvPanel* panel(int section) const;
    ruler_box& rulers() const { return *rulers_; }

    // The keys of the surface: arrows move, Shift+arrows resize (one step; Ctrl a grid
    // step), Esc drops a drag in progress, Ctrl+plus / Ctrl+minus / Ctrl+0 zoom. True when
    // the key was the surface's.
    bool handle_key(int key, Qt::KeyboardModifiers modifiers);
    // Esc: a drag in progress ends with the object where its outline is.
    bool drop_drag();

    // Makes a section of the current page current; the strips show it.
    void make_section_current(int section);

    // The panels' mouse messages (points in surface pixels of the panel).
    void panel_press(TMrvPanel& panel, QPoint point, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, QPoint global);
    void panel_release(TMrvPanel& panel, QPoint point, Qt::MouseButton button);
    void panel_move(TMrvPanel& panel, QPoint point, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers);
    void panel_double_click(TMrvPanel& panel, QPoint point);

    // The outline of the move in progress on a section (design pixels), if any.
    std::optional<QRect> outline_on(int section) const;

signals:
    // A right click on a section (section point in design pixels, for new objects).
    void section_menu_requested(int section, QPoint section_point, QPoint global);
    // A right click on an object (list position).
    void object_menu_requested(int position, QPoint global);
    void section_dialog_requested(int section);
    void object_dialog_requested(int position);
    // A double click on the background or the rulers.
    void settings_dialog_requested();
    void selection_changed();
    // The page changed through the surface (a drop, a key, an edit).
    void page_edited();

protected:
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    void layout_panel(int page, int section);
    void resize_rulers();
    // Drag handling at a section point of a panel.
    void drag_handling(TMrvPanel& panel, QPoint point, bool left_down, objs_type* over);
    void drag_step(TMrvPanel& panel, QPoint point);
    void drop(TMrvPanel& panel);
    void end_drag_without_move();
    void finish_edit(const QString& text);
    void press_on_object(TMrvPanel& panel, objs_type& object, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers, QPoint global);
    void update_cursor(TMrvPanel& panel, objs_type* over, QPoint point);
    // The rubber band, in surface pixels of panel 1.
    void start_band(TMrvPanel& panel, QPoint point, bool keep);
    void move_band(TMrvPanel& panel, QPoint point);
    void finish_band(TMrvPanel& panel, QPoint point);

    ruler_box* rulers_ = nullptr;
    std::array<std::array<TMrvPanel*, 5>, 13> panels_{};
    surface_scale scale_;
    QUndoStack* undo_stack_ = nullptr;
    bool locked_ = true;
    // The page as it was when a drag began, for its undo step.
    std::optional<page_state> drag_before_;
    objs_type* hovered_image_ = nullptr;
    object_cursor hovered_cursor_ = object_cursor::size_all;
    QRubberBand* band_ = nullptr;
    std::optional<QPoint> band_origin_;
    bool band_keep_ = false;
};

// The objects of the current page whose rectangles meet a rectangle given in design
// pixels of section 1's panel, across every section; they are selected (added to the
// selection with keep). Returns how many were selected.
int select_in_band(const QRect& band, bool keep);
// Where a section's panel lies inside section 1's panel, in design pixels.
QPoint section_origin(int section);

} // namespace morv
