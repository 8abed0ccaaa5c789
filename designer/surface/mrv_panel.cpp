/*
 * Paints one section of one page on the design surface and hands its mouse input to the owning
 * surface. A paint runs from back to front on a single painter: background, page border, grid,
 * objects, drag outline. Grid and objects appear only while the panel's page is the job's current
 * one. The zoom is read from the owner at each use, so positions in the model stay in design
 * pixels and are converted here.
 */
#include "mrv_panel.h"

#include "design_surface.h"

#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "objects/print_request.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace morv {

namespace {

const QColor screen_grid_colour(0, 255, 0);
const QColor text_grid_colour(255, 0, 255);

} // namespace

void TmrvPaintBox::paint_background(QPainter& painter) const {
    const design_surface& surface = panel_.owner();
    const surface_scale& scale = surface.scale();
    // The save and restore pair keeps this clip and pen away from the objects, which are painted
    // next with the same painter.
    painter.save();
    painter.setClipRect(rect_, Qt::IntersectClip);
    const cl_job* job = current_job();
    const Tglobale* g = globale_if_any();
    if (job && job->current_page_index == panel_.page()) {
        const cl_logical_page& page = logical_page(panel_.page());
        if (misure().show_griglia) {
            painter.setPen(QPen(screen_grid_colour, 1, Qt::SolidLine));
            // Only whole centimetres get a line: a page 21.7 wide has 21.
            const int columns = int(std::trunc(page.page_width));
            for (int i = 1; i <= columns; ++i) {
                // The line of the page's last centimetre is its right edge.
                const int x = std::min(rect_.left() + scale.cm_x(i), rect_.right());
                painter.drawLine(x, rect_.top(), x, rect_.bottom());
            }
            // The rows are counted over the whole page even in a shorter section; the clip cuts
            // off those below it.
            const int rows = int(std::trunc(page.page_height()));
            for (int i = 1; i <= rows; ++i) {
                const int y = rect_.top() + scale.cm_y(i);
                painter.drawLine(rect_.left(), y, rect_.right(), y);
            }
        }
        // The text grid is drawn only when its step exceeds half a centimetre. The test for a
        // positive step also protects the division below.
        if (g && g->use_griglia && g->griglia > 0 && screen_y_to_cm(g->griglia) > 0.5) {
            painter.setPen(QPen(text_grid_colour, 1, Qt::DotLine));
            const int design_height = scale.to_design_y(rect_.height());
            for (int k = 1; k <= design_height / g->griglia; ++k) {
                const int y = rect_.top() + scale.to_view_y(k * g->griglia);
                painter.drawLine(rect_.left(), y, rect_.right(), y);
            }
        }
    }
    painter.restore();
}

TBorderpanel::TBorderpanel(TMrvPanel& panel, bool top) : QWidget(&panel), panel_(panel), top_(top) {
    setCursor(Qt::ForbiddenCursor);
    setAutoFillBackground(false);
}

void TBorderpanel::set_active(bool active) {
    // Avoids a repaint when the state stays the same.
    if (active_ == active)
        return;
    active_ = active;
    update();
}

void TBorderpanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(active_ ? QPalette::Highlight : QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it is
    // shrunk to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TMrvPanel::TMrvPanel(design_surface& owner, int page, int section, QWidget* parent)
    : QWidget(parent), owner_(owner), page_(page), section_(section) {
    // Qt does not clear the background with this attribute, so paintEvent has to fill the whole
    // panel first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events are needed without a pressed button too, for the cursor over objects.
    setMouseTracking(true);
    // Section 1 has no strips, so code using them tests the pointer first. Both are created
    // together, which makes testing the top one enough.
    if (section >= 2) {
        top_strip_ = new TBorderpanel(*this, true);
        bottom_strip_ = new TBorderpanel(*this, false);
    }
    hide();
}

// The group height may differ from the widget's height: it bounds the grid, while the bottom strip
// sits at the widget's lower edge.
void TMrvPanel::place_parts(int group_height) {
    paint_box_.set_rect(QRect(0, 0, width(), group_height));
    if (top_strip_) {
        // At least one pixel, so that the strips stay visible at a small zoom.
        const int strip = std::max(1, owner_.scale().cm_y(0.1));
        top_strip_->setGeometry(0, 0, width(), strip);
        bottom_strip_->setGeometry(0, height() - strip, width(), strip);
    }
}

void TMrvPanel::show_current(bool current) {
    if (top_strip_) {
        top_strip_->set_active(current);
        bottom_strip_->set_active(current);
    }
}

// Both conversions yield whole pixels, so a round trip need not be exact: at a scale of 0.5, two
// design pixels share one view pixel.
QPoint TMrvPanel::to_section(QPoint view) const {
    const surface_scale& s = owner_.scale();
    return {s.to_design_x(view.x()), s.to_design_y(view.y())};
}

QPoint TMrvPanel::to_view(QPoint section) const {
    const surface_scale& s = owner_.scale();
    return {s.to_view_x(section.x()), s.to_view_y(section.y())};
}

void TMrvPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // The page's border lies under the grid, whose last line is the page's right edge.
    if (section_ == 1) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    paint_box_.paint_background(painter);
    paint_objects(painter);
    paint_outline(painter);
}

void TMrvPanel::paint_objects(QPainter& painter) const {
    const cl_job* job = current_job();
    if (!job || job->current_page_index != page_)
        return;
    const cl_logical_page& page = logical_page(page_);
    print_request request;
    request.preview = &painter;
    request.to_preview = true;
    request.design = true;
    request.scale = owner_.scale().view();
    // Painting follows the list order, so later objects cover earlier ones.
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o || o->section != section_ || !o->visible)
            continue;
        // The request is shared by all objects, so these two are reset before each print.
        request.top_shift = 0;
        request.stretch = 0;
        o->print(request);
    }
}

void TMrvPanel::paint_outline(QPainter& painter) const {
    const std::optional<QRect> outline = owner_.outline_on(section_);
    if (!outline)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const QPoint top_left = to_view(outline->topLeft());
    // The corner is built from width and height because QRect::right() is one less than left plus
    // width. The pixel taken off below offsets that QRect includes both corners: 10 to 30 gives a
    // width of 20.
    const QPoint bottom_right =
        to_view(outline->topLeft() + QPoint(outline->width(), outline->height()));
    painter.drawRect(QRect(top_left, bottom_right - QPoint(1, 1)));
    painter.restore();
}

void TMrvPanel::mousePressEvent(QMouseEvent* e) {
    owner_.panel_press(*this, e->position().toPoint(), e->button(), e->modifiers(),
                       e->globalPosition().toPoint());
}

void TMrvPanel::mouseReleaseEvent(QMouseEvent* e) {
    owner_.panel_release(*this, e->position().toPoint(), e->button());
}

void TMrvPanel::mouseMoveEvent(QMouseEvent* e) {
    owner_.panel_move(*this, e->position().toPoint(), e->buttons(), e->modifiers());
}

void TMrvPanel::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        owner_.panel_double_click(*this, e->position().toPoint());
}

void TMrvPanel::resizeEvent(QResizeEvent*) {
    // Keeps the last group height; only the width and the strips follow the new size.
    place_parts(paint_box_.rect().height());
}

bool TMrvPanel::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    const cl_job* job = current_job();
    // The hit test is given no page, so the page is checked here first. No hint is looked up
    // during a drag.
    const objs_type* o = job && job->current_page_index == page_ && !panel_dragdrop().started()
                             ? object_at(to_section(help->pos()))
                             : nullptr;
    // Moving to a spot without a hint also removes the one still showing.
    if (o && o->show_hint && !o->hint.isEmpty())
        QToolTip::showText(help->globalPos(), o->hint, this);
    else
        QToolTip::hideText();
    return true;
}

// Expects design pixels, so a mouse position must pass through to_section first.
objs_type* TMrvPanel::object_at(QPoint point) const {
    return objects_manager().hit_test(any_kind, section_, true, point);
}

} // namespace morv
