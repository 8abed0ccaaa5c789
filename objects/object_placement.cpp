// Keeping objects inside their sections, following linked objects, and the corrections
// made after a logical page was read.

#include "graphic_obj.h"
#include "label_obj.h"
#include "objects_manager.h"

#include "model/jobs.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");

// How far an object may reach over a section border before it counts as enclosing it.
constexpr int border_tolerance = 2;

} // namespace

void TObjects::fit_into_section(objs_type& o) const {
    const cl_logical_page& page = current_page();
    const cl_sezione* own = page.section(o.section);
    if (!own)
        return;
    const int own_height = cm_to_screen_y(own->height);
    if (o.bottom() > own_height)
        o.set_top(own_height - o.height());
    if (o.top() < 0)
        o.set_top(0);

    // The panels of the child sections cover their part of this section: an object that
    // straddles the top or bottom border of one moves out of it.
    for (int c = 1; c <= page.section_count; ++c) {
        const cl_sezione* child = page.section(c);
        if (!child || c == o.section || child->parent() != o.section)
            continue;
        const int strip_top = cm_to_screen_y(child->top);
        const int strip_bottom = cm_to_screen_y(child->top + child->height);
        for (int border : {strip_top, strip_bottom}) {
            if (!(o.top() < border && o.bottom() > border))
                continue;
            if (o.is_graphic() && o.top() < border - border_tolerance &&
                o.bottom() > border + border_tolerance)
                continue;
            if (border == strip_top)
                o.set_top(std::max(0, strip_top - o.height()));
            else
                o.set_top(strip_bottom);
        }
    }
}

void TObjects::fit_objects_into_section(int section) {
    const cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i)
        if (objs_type* o = record_at(page, i); o && (section == 0 || o->section == section))
            fit_into_section(*o);
}

void TObjects::propagate_change(int position, int dheight, int dtop, int dleft, int dwidth) {
    const cl_logical_page& page = current_page();
    const objs_type* changed = record_at(page, position);
    if (!changed)
        return;
    const QString name = changed->caption;
    if (name.isEmpty())
        return;
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        // An object whose own change started this one does not follow it back.
        if (!o || i == position || page.selected(i) || o->telling_followers())
            continue;
        const int k = o->kind_code();
        if (allows_position_link(k) && same_object_name(o->reference.position_ref, name) &&
            (dleft != 0 || dtop != 0))
            o->set_bounds(o->left() + dleft, o->top() + dtop, o->width(), o->height());
        if (allows_size_links(k)) {
            if (dheight != 0 && same_object_name(o->reference.height_ref, name))
                o->set_height(o->height() + dheight);
            if (dwidth != 0 && same_object_name(o->reference.width_ref, name))
                o->set_width(o->width() + dwidth);
        }
    }
}

void TObjects::correct_after_load(int page_number) {
    cl_logical_page& page = logical_page(page_number);
    const int page_width = cm_to_screen_x(page.page_width);
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o)
            continue;
        const cl_sezione* own = page.section(o->section);
        const QString section_name = own ? own->name() : QString();
        const int section_height = own ? cm_to_screen_y(own->height) : 0;
        auto notify = [&](const QString& reason) {
            show_message(type_name(o->kind_code()) + QStringLiteral(" <") + o->caption +
                             QStringLiteral(">") + crlf + QStringLiteral("sezione ") +
                             section_name + crlf + crlf + reason,
                         QStringLiteral("Notifica correzioni automatiche"), mb::icon_information);
            o->caption = QLatin1Char('*') + o->caption + QLatin1Char('*');
        };
        const bool line = o->kind_code() == kind::linea;
        if (!line) {
            if (o->width() < 1) {
                o->set_width(20);
                notify(QStringLiteral("larghezza nulla"));
            }
            if (o->height() < 1) {
                o->set_height(20);
                notify(QStringLiteral("altezza nulla"));
            }
        } else if (o->width() < 1 && o->height() < 1) {
            o->set_bounds(o->left(), o->top(), 10, 10);
            notify(QStringLiteral("dimensione nulla"));
        }
        if (o->bottom() < 0) {
            o->set_top(0);
            notify(QStringLiteral("sopra l'orizzonte"));
        }
        if (o->left() < 0) {
            o->set_left(0);
            notify(QStringLiteral("troppo a sx"));
        }
        if (own && o->top() >= section_height) {
            o->set_top(section_height - o->height());
            notify(QStringLiteral("sotto l'orizzonte"));
        }
        if (o->left() >= page_width) {
            o->set_left(page_width - o->width());
            notify(QStringLiteral("troppo a dx"));
        }
    }
}

} // namespace morv
