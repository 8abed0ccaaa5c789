/*
 * Shows the logical page as nested child widgets, one panel per section, inside a scroll area with
 * rulers, and turns mouse and keyboard input into selection, moves and resizes. Panels pass their
 * mouse events here; a press selects and may start a rubber band, moves feed the band or a drag,
 * and the release finishes either. The state of a drag is shared through panel_dragdrop(), while
 * the page as it was before the drag is kept here, so that finish_edit can record one undo step or
 * put the page back.
 */
#include "design_surface.h"

#include "keyboard_moves.h"

#include "designer/editing/edit_command.h"

#include "objects/objects_manager.h"
#include "objects/objs_type.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "support/system_utils.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRubberBand>
#include <QUndoStack>
#include <QWheelEvent>

#include <cmath>

namespace morv {

namespace {

// Also false when no job is open, so callers need no check of their own.
bool current_page_is(int page) {
    const cl_job* job = current_job();
    return job && job->current_page_index == page;
}

Qt::CursorShape shape_of(object_cursor c) {
    switch (c) {
    case object_cursor::size_ns:
        return Qt::SizeVerCursor;
    case object_cursor::size_we:
        return Qt::SizeHorCursor;
    case object_cursor::size_all:
        break;
    }
    return Qt::SizeAllCursor;
}

int position_of(const objs_type& o) {
    return objects_manager().index_of_record(&o);
}

// A section point of one section as a point of another section of the same page.
QPoint between_sections(QPoint point, int from, int to) {
    // With the origins at y = 100 and y = 40, the point (10,5) of the first section is (10,65) in
    // the second.
    return point + section_origin(from) - section_origin(to);
}

} // namespace

// The section's corner relative to the page, summed over its parents; section 1 gives (0,0) and x
// is always 0. It uses the plain centimetre conversion and not the surface's scale, so the result
// doesn't depend on the zoom. The counter ends the walk even if the parents formed a loop.
QPoint section_origin(int section) {
    const cl_logical_page& page = current_page();
    QPoint origin;
    for (int guard = 0; guard < cl_logical_page::max_sections && section > 1; ++guard) {
        const cl_sezione* s = page.section_or_null(section);
        if (!s)
            break;
        origin.ry() += cm_to_screen_y(s->top);
        section = s->parent();
    }
    return origin;
}

// The band is in unzoomed page coordinates. Touching it is enough for a visible object to be
// selected. Without keep the old selection goes first, even if the band then meets nothing. The
// count includes objects that were already selected.
int select_in_band(const QRect& band, bool keep) {
    TObjects& manager = objects_manager();
    if (!keep)
        manager.deselect_all();
    const cl_logical_page& page = current_page();
    int count = 0;
    for (int i = 1; i <= page.object_count; ++i) {
        const objs_type* o = record_at(page, i);
        if (!o || !o->visible)
            continue;
        // A line of no height still has its one pixel.
        const QRect rect(o->geometry.topLeft() + section_origin(o->section),
                         QSize(std::max(o->width(), 1), std::max(o->height(), 1)));
        if (rect.intersects(band)) {
            manager.select(i, true, true);
            ++count;
        }
    }
    return count;
}

ruler_box::ruler_box(design_surface& surface) : surface_(surface) {
    setObjectName(QStringLiteral("pb_out"));
}

void ruler_box::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!current_job() || current_job()->current_page_index == 0)
        return;
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font, this);
    const int h = metrics.height();
    const int o = design_surface::page_origin;
    const cl_logical_page& page = current_page();
    const surface_scale& scale = surface_.scale();
    // Only whole centimetres get a number: a page 21.7 wide is labelled from 0 to 21.
    const int columns = int(std::trunc(page.page_width));
    for (int i = 0; i <= columns; ++i) {
        const QString text = QString::number(i);
        const int w = metrics.horizontalAdvance(text);
        const int x = o + scale.cm_x(i);
        // Centred on its mark, with the lower edge of the text on the page's top edge.
        painter.drawText(QRect(x - w / 2, o - h, w, h), Qt::AlignCenter, text);
    }
    const int rows = int(std::trunc(page.page_height()));
    // Starts at 1 because the horizontal ruler already shows the 0.
    for (int i = 1; i <= rows; ++i) {
        const QString text = QString::number(i);
        const int w = metrics.horizontalAdvance(text);
        const int y = o + scale.cm_y(i);
        // The number stands just above its mark and ends 2 pixels to the left of the page.
        painter.drawText(QRect(o - 2 - w, y - h, w, h), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

void ruler_box::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        emit surface_.settings_dialog_requested();
}

design_surface::design_surface(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("sbox"));
    setFocusPolicy(Qt::StrongFocus);
    setWidgetResizable(false);
    rulers_ = new ruler_box(*this);
    setWidget(rulers_);
    // Panels for every possible page and section are made up front and later only shown, hidden or
    // moved. Section 1 must come first in the inner loop, because the others start out as its
    // children.
    for (int p = 1; p <= cl_job::max_pages; ++p)
        for (int s = 1; s <= cl_logical_page::max_sections; ++s)
            panels_[p][s] =
                new TMrvPanel(*this, p, s, s == 1 ? static_cast<QWidget*>(rulers_) : panels_[p][1]);
    // The callback is shared by all page edit commands and captures this surface, so the
    // destructor has to remove it.
    page_edit_command::set_refresh([this](int page) {
        // An undo or redo during a drag takes the dragged object away: the drag ends.
        if (drag_before_ && drag_before_->page == page) {
            panel_dragdrop().reset();
            drag_before_.reset();
        }
        // The edit may have replaced the page's objects, so a remembered pointer can't be kept.
        hovered_image_ = nullptr;
        if (current_page_is(page)) {
            for (int s = 1; s <= cl_logical_page::max_sections; ++s)
                layout_panel(page, s);
            resize_rulers();
        }
        repaint_panels();
        emit page_edited();
        emit selection_changed();
    });
}

design_surface::~design_surface() {
    page_edit_command::set_refresh(nullptr);
    panel_dragdrop().reset();
}

// Null for numbers out of range. That includes page 0, no current page, so callers can pass the
// current index on and test the result.
TMrvPanel* design_surface::panel(int page, int section) const {
    if (page < 1 || page > cl_job::max_pages || section < 1 ||
        section > cl_logical_page::max_sections)
        return nullptr;
    return panels_[page][section];
}

TMrvPanel* design_surface::panel(int section) const {
    return panel(current_page_index(), section);
}

void design_surface::set_locked(bool locked) {
    locked_ = locked;
    // Locking in the middle of a drag ends it: a move is dropped, a resize so far is kept.
    if (locked_ && panel_dragdrop().started())
        end_drag_without_move();
}

void design_surface::set_zoom(double zoom) {
    // The scale is stored even without a page, and the next page shown is laid out with it.
    scale_.set_zoom(zoom);
    const int p = current_page_index();
    if (p == 0)
        return;
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        layout_panel(p, s);
    resize_rulers();
    repaint_panels();
}

// Brings one panel in line with the model: parent, geometry, inner parts, highlight and
// visibility. It may be called for any section number; one that the page doesn't have just gets
// its panel hidden.
void design_surface::layout_panel(int p, int s) {
    TMrvPanel* panel = this->panel(p, s);
    if (!panel)
        return;
    const cl_logical_page& page = logical_page(p);
    const cl_sezione* section = s <= page.section_count ? page.section_or_null(s) : nullptr;
    // A section whose parent is missing has no place to be shown in, so it is hidden as well.
    if (!section || (s > 1 && !page.section_or_null(section->parent()))) {
        panel->hide();
        return;
    }
    panel->set_section(s);
    const int width = scale_.cm_x(page.page_width);
    if (s == 1) {
        // QWidget::setParent hides the widget and moves it to the parent's corner, so it is called
        // only on a real change and before the geometry is set; show() at the end brings the panel
        // back.
        if (panel->parentWidget() != rulers_)
            panel->setParent(rulers_);
        panel->setGeometry(page_origin, page_origin, width, scale_.cm_y(page.page_height()));
    } else {
        TMrvPanel* parent = this->panel(p, section->parent());
        if (panel->parentWidget() != parent)
            panel->setParent(parent);
        // Relative to the parent panel, so the widget nesting adds up the offsets that
        // section_origin has to sum itself.
        panel->setGeometry(0, scale_.cm_y(section->top), width, scale_.cm_y(section->height));
    }
    panel->place_parts(scale_.cm_y(s == 1 ? page.page_height() : section->group_height));
    panel->show_current(page.current_section == s);
    // Callers go through the sections in rising order, so among sibling panels the higher number
    // ends up on top.
    panel->raise();
    panel->show();
}

void design_surface::resize_rulers() {
    const TMrvPanel* first = panel(1);
    if (!first)
        return;
    // The geometry's right() and bottom() are the last pixels inside the panel, hence the + 1
    // before the margin.
    rulers_->resize(first->geometry().right() + 1 + scroll_margin,
                    first->geometry().bottom() + 1 + scroll_margin);
}

void design_surface::show_page() {
    const int p = current_page_index();
    if (p == 0)
        return;
    // The panels of all pages share one ruler widget, so those of the other pages must be hidden
    // or they would lie over this one.
    for (int q = 1; q <= cl_job::max_pages; ++q)
        if (q != p)
            show_page_panels(q, false);
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        layout_panel(p, s);
    resize_rulers();
    snap_all_objects();
    repaint_panels();
}

void design_surface::place_section_panel(int page, int section) {
    // Other pages need no layout now; show_page lays out all sections when one becomes current.
    if (current_page_is(page)) {
        layout_panel(page, section);
        resize_rulers();
    }
}

void design_surface::hide_section_panel(int page, int section) {
    if (TMrvPanel* p = panel(page, section))
        p->hide();
}

void design_surface::show_page_panels(int page, bool visible) {
    if (!visible) {
        for (int s = 1; s <= cl_logical_page::max_sections; ++s)
            if (TMrvPanel* p = panel(page, s))
                p->hide();
        return;
    }
    // Showing goes through layout_panel, which keeps the panels of missing sections hidden.
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        layout_panel(page, s);
}

void design_surface::color_page_panels(int page, bool external) {
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        if (TMrvPanel* p = panel(page, s)) {
            // A disabled panel gets no mouse input, so the page can't be edited through it.
            p->setEnabled(!external);
            QPalette palette = p->palette();
            palette.setColor(QPalette::Window, external ? QColor(255, 255, 225)
                                                        : this->palette().color(QPalette::Window));
            p->setPalette(palette);
        }
}

void design_surface::repaint_panels() {
    rulers_->update();
    const int p = current_page_index();
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        if (TMrvPanel* panel = this->panel(p, s))
            panel->update();
}

void design_surface::make_section_current(int section) {
    cl_logical_page& page = current_page();
    // A section that the page doesn't have leaves the current one unchanged.
    if (!page.section_or_null(section))
        return;
    page.current_section = section;
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        if (TMrvPanel* p = panel(s))
            p->show_current(s == section);
}

// The rectangle to draw for a move in progress. It is in the coordinates of the dragged object's
// section, so the panels of other sections get nothing.
std::optional<QRect> design_surface::outline_on(int section) const {
    const TPanel_dragdrop& d = panel_dragdrop();
    if (!d.moving() || !d.dragged || d.dragged->section != section || !d.current.isValid())
        return std::nullopt;
    return d.current;
}

// Mouse messages.

void design_surface::panel_press(TMrvPanel& panel, QPoint point, Qt::MouseButton button,
                                 Qt::KeyboardModifiers modifiers, QPoint global) {
    // A panel of another page could otherwise act on the objects of the current one.
    if (!current_page_is(panel.page()))
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint p = panel.to_section(point);
    const int section = panel.section();
    objs_type* over = objects_manager().hit_test(any_kind, section, true, p);
    if (over) {
        press_on_object(panel, *over, button, modifiers, global);
        return;
    }
    const bool keep = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    if (button == Qt::LeftButton) {
        // A plain click clears the selection only inside the paint box; elsewhere on the panel it
        // just makes the section current. Ctrl or Shift keeps the selection, and the band started
        // below then adds to it.
        if (!keep && panel.paint_box().contains(point)) {
            objects_manager().deselect_all();
            emit selection_changed();
        }
        make_section_current(section);
        repaint_panels();
        start_band(panel, point, keep);
    } else if (button == Qt::RightButton) {
        make_section_current(section);
        repaint_panels();
        emit section_menu_requested(section, p, global);
    }
}

// Selects by the usual rules, where Ctrl or Shift toggles the object and a plain click selects it
// alone. A left press also settles whether a drag that follows will move or resize.
void design_surface::press_on_object(TMrvPanel& panel, objs_type& o, Qt::MouseButton button,
                                     Qt::KeyboardModifiers modifiers, QPoint global) {
    TObjects& manager = objects_manager();
    const int position = position_of(o);
    const bool keep = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    const cl_logical_page& page = current_page();
    make_section_current(panel.section());
    auto left_click = [&] {
        if (keep)
            manager.toggle_selection(position, true);
        else
            manager.select(position, true, false);
    };
    if (button == Qt::LeftButton) {
        TPanel_dragdrop& d = panel_dragdrop();
        // Cleared at each left press, or the mode of an earlier drag could carry over. Only an
        // image on an unlocked surface can set one of them again, by the cursor shape at the
        // pressed point.
        d.h_resize = false;
        d.v_resize = false;
        if (o.is_image() && !locked_) {
            const object_cursor c =
                image_cursor_at(o, panel.to_section(panel.mapFromGlobal(global)), d);
            d.h_resize = c == object_cursor::size_we;
            d.v_resize = c == object_cursor::size_ns;
        }
        left_click();
    } else if (button == Qt::RightButton) {
        // A right click on an object that is already selected keeps a multiple selection for the
        // menu; an image is always clicked first.
        if (o.is_image() || !page.selected(position))
            left_click();
        repaint_panels();
        emit selection_changed();
        emit object_menu_requested(position, global);
        return;
    }
    repaint_panels();
    emit selection_changed();
}

void design_surface::panel_release(TMrvPanel& panel, QPoint point, Qt::MouseButton button) {
    // A band in progress is finished by the release of any button and comes before a drag.
    if (band_origin_) {
        finish_band(panel, point);
        return;
    }
    if (button == Qt::LeftButton && panel_dragdrop().started())
        drop(panel);
}

void design_surface::panel_move(TMrvPanel& panel, QPoint point, Qt::MouseButtons buttons,
                                Qt::KeyboardModifiers) {
    if (!current_page_is(panel.page()))
        return;
    // Comes before the lock check, so objects can still be selected with a band on a locked
    // surface.
    if (band_origin_) {
        move_band(panel, point);
        return;
    }
    if (locked_)
        return;
    const QPoint p = panel.to_section(point);
    objs_type* over = objects_manager().hit_test(any_kind, panel.section(), true, p);
    const bool on_control = over || panel.paint_box().contains(point);
    const bool left_down = buttons & Qt::LeftButton;
    // A drag can begin only over an object or the paint box; once it has started, it goes on
    // wherever the pointer is.
    if (left_down && !on_control && !panel_dragdrop().started())
        return;
    drag_handling(panel, p, left_down, over);
}

void design_surface::panel_double_click(TMrvPanel& panel, QPoint point) {
    if (!current_page_is(panel.page()))
        return;
    const QPoint p = panel.to_section(point);
    if (objs_type* o = objects_manager().hit_test(any_kind, panel.section(), true, p)) {
        emit object_dialog_requested(position_of(*o));
        return;
    }
    emit section_dialog_requested(panel.section());
}

// Images get their cursor from the point within them, which shows where a press would resize;
// other objects show the move cursor. The image under the pointer is remembered with its cursor,
// and the record is cleared first on every call.
void design_surface::update_cursor(TMrvPanel& panel, objs_type* over, QPoint point) {
    hovered_image_ = nullptr;
    if (!over) {
        panel.unsetCursor();
        return;
    }
    object_cursor c = object_cursor::size_all;
    if (over->is_image()) {
        c = image_cursor_at(*over, point, panel_dragdrop());
        hovered_image_ = over;
        hovered_cursor_ = c;
    }
    panel.setCursor(shape_of(c));
}

void design_surface::drag_handling(TMrvPanel& panel, QPoint p, bool left_down, objs_type* over) {
    TPanel_dragdrop& d = panel_dragdrop();
    if (!left_down) {
        update_cursor(panel, over, p);
        // A move without the left button while a drag is on means that the release was not seen
        // here, so the drag is ended without applying the move.
        if (d.started())
            end_drag_without_move();
        return;
    }
    if (current_page().selected_count() > 0)
        drag_step(panel, p);
}

// Carries out one step of a drag. The first step fixes the object, the starting point, the limits
// and a copy of the page; every step then confines the point and updates the outline or the size.
// It is the first selected object that follows the pointer, even if the pointer is over another.
void design_surface::drag_step(TMrvPanel& panel, QPoint point) {
    TPanel_dragdrop& d = panel_dragdrop();
    if (d.section == 0)
        d.section = panel.section();
    if (d.section == 0) {
        d.reset();
        return;
    }
    const cl_logical_page& page = current_page();
    const int first = page.nth_selected(1);
    objs_type* o = first ? record_at(page, first) : nullptr;
    if (!o) {
        d.reset();
        repaint_panels();
        return;
    }
    // The point as the dragged object's section sees it.
    QPoint p = between_sections(point, panel.section(), o->section);
    if (!d.started()) {
        d.dragged = o;
        d.x0 = p.x();
        d.y0 = p.y();
        const QPoint panel_size(cm_to_screen_x(page.page_width),
                                objects_manager().section_panel_height(o->section));
        d.confinement = drag_confinement(*o, d, panel_size);
        // Taken before the first resize step changes the object; finish_edit compares the page
        // with this copy.
        drag_before_ = capture_page(current_page_index());
    }
    p = confine(p, d.confinement);
    // A resize changes the object itself at every step, while a move only shifts the outline until
    // drop applies it.
    if (d.h_resize || d.v_resize)
        resize_step(*o, p, d);
    else
        d.current = move_outline(*o, p, d);
    // The outline belongs to the object's own section, which may not be the one under the pointer.
    if (TMrvPanel* target = this->panel(o->section))
        target->update();
}

void design_surface::drop(TMrvPanel&) {
    TPanel_dragdrop& d = panel_dragdrop();
    objs_type* o = d.dragged;
    // Read before the flags are cleared, since the name of the undo step depends on it.
    const bool resized = d.h_resize || d.v_resize;
    if (o && !resized && d.current.isValid()) {
        // The outline must be applied before d.reset() below discards the drag. If no outline was
        // made, the object stays where it is.
        o->move_to(d.current.left(), d.current.top());
        snap_all_objects();
    }
    d.h_resize = false;
    d.v_resize = false;
    d.reset();
    finish_edit(resized ? QStringLiteral("Ridimensiona") : QStringLiteral("Sposta"));
}

void design_surface::end_drag_without_move() {
    TPanel_dragdrop& d = panel_dragdrop();
    const bool resized = d.h_resize || d.v_resize;
    d.h_resize = false;
    d.v_resize = false;
    d.reset();
    // A resize was applied step by step; a move is dropped unapplied.
    finish_edit(resized ? QStringLiteral("Ridimensiona") : QString());
}

// Closes the edit begun by drag_step. With a text, a changed page becomes one undo step; an empty
// text means cancelled, and a changed page is put back. An unchanged page leaves no step and does
// not mark the report as modified.
void design_surface::finish_edit(const QString& text) {
    if (drag_before_) {
        page_state before = std::move(*drag_before_);
        // Emptied before anything is pushed or restored, so the refresh callback, should it run
        // meanwhile, finds no drag to end.
        drag_before_.reset();
        if (text.isEmpty()) {
            if (capture_page(before.page) != before)
                restore_page(before);
        } else if (capture_page(before.page) != before) {
            mark_report_modified();
            push_page_edit(undo_stack_, text, std::move(before));
        }
    }
    repaint_panels();
    emit page_edited();
}

// Ends a running drag as if the button had been released, with the object at its last outline.
// Returns false if there was none.
bool design_surface::drop_drag() {
    TPanel_dragdrop& d = panel_dragdrop();
    if (!d.started())
        return false;
    TMrvPanel* p = d.dragged ? panel(d.dragged->section) : panel(1);
    drop(*p);
    return true;
}

// The rubber band.

void design_surface::start_band(TMrvPanel& panel, QPoint point, bool keep) {
    TMrvPanel* first = this->panel(1);
    if (!first)
        return;
    // Kept in the coordinates of the page's own panel, so a band can start in one nested section
    // and end over another.
    band_origin_ = panel.mapTo(first, point);
    band_keep_ = keep;
    if (!band_)
        band_ = new QRubberBand(QRubberBand::Rectangle, first);
    // The band widget is reused for all pages, so it has to move to the first panel of the one now
    // shown.
    band_->setParent(first);
    band_->setGeometry(QRect(*band_origin_, QSize()));
    band_->hide();
}

void design_surface::move_band(TMrvPanel& panel, QPoint point) {
    TMrvPanel* first = this->panel(1);
    if (!first || !band_)
        return;
    const QRect r = QRect(*band_origin_, panel.mapTo(first, point)).normalized();
    band_->setGeometry(r);
    // Hidden until it is more than 2 pixels in one direction, so a plain click doesn't flash a
    // band.
    band_->setVisible(r.width() > 2 || r.height() > 2);
}

void design_surface::finish_band(TMrvPanel& panel, QPoint point) {
    TMrvPanel* first = this->panel(1);
    const QPoint origin = *band_origin_;
    // Cleared before the early returns, or later mouse moves would still be taken for the band.
    band_origin_.reset();
    if (band_)
        band_->hide();
    if (!first)
        return;
    const QRect r = QRect(origin, panel.mapTo(first, point)).normalized();
    // The same limit as in move_band. QRect counts both end points, so from (10,10) to (11,11) is
    // 2 by 2 and is ignored, while a move to (12,10) is 3 wide and selects.
    if (r.width() <= 2 && r.height() <= 2)
        return;
    // From zoomed panel pixels to the unzoomed coordinates in which select_in_band compares the
    // objects.
    const QRect band(first->to_section(r.topLeft()), first->to_section(r.bottomRight()));
    select_in_band(band, band_keep_);
    repaint_panels();
    emit selection_changed();
}

// Keys.

bool design_surface::handle_key(int key, Qt::KeyboardModifiers modifiers) {
    // Returns true when the key has been used, even if only for a beep; with false, keyPressEvent
    // passes it on to the scroll area.
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    // The order matters: current_page() is asked only once a job and a page are known to exist.
    const bool nothing_selected =
        !current_job() || current_page_index() == 0 || current_page().selected_count() == 0;
    std::optional<arrow> direction;
    switch (key) {
    case Qt::Key_Left:
        direction = arrow::left;
        break;
    case Qt::Key_Up:
        direction = arrow::up;
        break;
    case Qt::Key_Right:
        direction = arrow::right;
        break;
    case Qt::Key_Down:
        direction = arrow::down;
        break;
    case Qt::Key_Escape:
        if (nothing_selected)
            beep();
        else
            drop_drag();
        return true;
    case Qt::Key_Plus:
    // On many keyboards plus shares its key with the equals sign, so Ctrl works there without
    // Shift.
    case Qt::Key_Equal:
        if (!ctrl)
            return false;
        zoom_in();
        return true;
    case Qt::Key_Minus:
        if (!ctrl)
            return false;
        zoom_out();
        return true;
    case Qt::Key_0:
        if (!ctrl)
            return false;
        set_zoom(1);
        return true;
    default:
        return false;
    }
    // Only the arrow keys get this far. The key counts as used even with nothing selected, so the
    // view doesn't scroll instead.
    if (nothing_selected) {
        beep();
        return true;
    }
    const arrow a = *direction;
    // Shift resizes instead of moving, and both the step's name and the last argument differ
    // between the two; Ctrl is handed on to keyboard_move.
    record_edit(
        undo_stack_, shift ? QStringLiteral("Ridimensiona") : QStringLiteral("Sposta"),
        [&] { keyboard_move(a, shift, ctrl); }, shift ? 2 : 1);
    repaint_panels();
    return true;
}

void design_surface::keyPressEvent(QKeyEvent* e) {
    if (!handle_key(e->key(), e->modifiers()))
        QScrollArea::keyPressEvent(e);
}

void design_surface::wheelEvent(QWheelEvent* e) {
    if (e->modifiers() & Qt::ControlModifier) {
        const int delta = e->angleDelta().y();
        if (delta > 0)
            zoom_in();
        else if (delta < 0)
            zoom_out();
        // With Ctrl held the event is used up even when the vertical delta is 0, so the page never
        // scrolls while zooming.
        e->accept();
        return;
    }
    QScrollArea::wheelEvent(e);
}

} // namespace morv
