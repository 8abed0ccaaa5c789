/*
 * Draws the current logical page as a flat picture, with a rectangle for each section and each
 * visible object, and turns mouse presses into signals. Nothing is cached: painting and hit
 * testing both work out the rectangles from the page model through section_rect, so they agree
 * with each other. The widget's own size does not follow the model by itself, so relayout must be
 * called after the page or its dimensions change.
 */
#include "section_panels.h"

#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"

#include <QMouseEvent>
#include <QPainter>

namespace morv {

namespace {

// Index 0 stands for no current page. The callers test this before they touch current_page().
bool page_available() {
    return current_job() && current_page_index() != 0;
}

} // namespace

section_panels::section_panels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("section_panels"));
    setAutoFillBackground(true);
    relayout();
}

// Adds up the tops along the chain of parents, which has to lead to section 1, where the recursion
// ends. With the page at y = 30, a section 100 pixels down starts at 130, and one 50 pixels down
// inside that starts at 180. Left edge and width are the page's at every level. Without a page or
// section the result is a null rectangle.
QRect section_panels::section_rect(int s) const {
    if (!page_available())
        return {};
    const cl_logical_page& page = current_page();
    const cl_sezione* section = page.section_or_null(s);
    if (!section)
        return {};
    const int width = cm_to_screen_x(page.page_width);
    if (s == 1)
        return {page_offset, page_offset, width, cm_to_screen_y(page.page_height())};
    const QRect parent_rect = section_rect(section->parent());
    return {parent_rect.left(), parent_rect.top() + cm_to_screen_y(section->top), width,
            cm_to_screen_y(section->height)};
}

int section_panels::section_at(const QPoint& point) const {
    if (!page_available())
        return 0;
    const cl_logical_page& page = current_page();
    int found = 0;
    // Starts below the depth of section 1, which is 0, so the page itself can be found.
    int deepest = -1;
    for (int s = 1; s <= cl_logical_page::max_sections; ++s) {
        if (!page.section_or_null(s) || !section_rect(s).contains(point))
            continue;
        int depth = 0;
        for (int p = s; p > 1; p = page.section(p)->parent())
            ++depth;
        // Strictly greater: of two overlapping sections at the same depth, the lower number wins.
        if (depth > deepest) {
            deepest = depth;
            found = s;
        }
    }
    return found;
}

void section_panels::relayout() {
    const QRect page = section_rect(1);
    // QRect::right() is left + width - 1, hence the + 1. A page 500 pixels wide at offset 30 has
    // its right edge at 529 and gives a widget 545 wide. Without a page only the two margins
    // remain.
    const QSize size =
        page.isValid() ? QSize(page.right() + 1 + scroll_margin, page.bottom() + 1 + scroll_margin)
                       : QSize(page_offset + scroll_margin, page_offset + scroll_margin);
    setMinimumSize(size);
    resize(size);
    update();
}

void section_panels::paintEvent(QPaintEvent*) {
    if (!page_available())
        return;
    QPainter painter(this);
    const cl_logical_page& page = current_page();
    for (int s = 1; s <= cl_logical_page::max_sections; ++s) {
        const cl_sezione* section = page.section_or_null(s);
        if (!section)
            continue;
        const QRect r = section_rect(s);
        // Only the page is filled; the nested sections are outlines on top of it.
        if (s == 1)
            painter.fillRect(r, palette().color(QPalette::Base));
        const bool current = page.current_section == s;
        painter.setPen(current ? palette().color(QPalette::Highlight)
                               : palette().color(QPalette::Mid));
        // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's size, so it is
        // shrunk to stay inside the section.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.drawText(r.adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignTop, section->name());
    }
    for (int i = 1; i <= page.object_count; ++i) {
        const objs_type* object = record_at(page, i);
        if (!object || !object->visible)
            continue;
        const QRect area = section_rect(object->section);
        // An object's geometry is relative to its section, so it is moved by that section's
        // corner.
        const QRect r = object->geometry.translated(area.topLeft());
        painter.setPen(object->selected() ? QPen(palette().color(QPalette::Highlight), 2)
                                          : QPen(palette().color(QPalette::Text)));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, object->name());
    }
}

void section_panels::mousePressEvent(QMouseEvent* event) {
    const int s = section_at(event->position().toPoint());
    if (s == 0)
        return;
    // The point sent along is relative to the section's corner, not to the widget.
    const QPoint local = event->position().toPoint() - section_rect(s).topLeft();
    emit section_clicked(s, local, event->button() == Qt::RightButton);
}

void section_panels::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a double click outside the page is reported; inside a section it does nothing.
    if (section_at(event->position().toPoint()) == 0)
        emit background_double_clicked();
}

} // namespace morv
