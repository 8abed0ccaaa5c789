// Keeping objects inside their sections, following linked objects, and the corrections
// made after a logical page was read.

#include "graphic_obj.h"
#include "label_obj.h"
#include "objects_manager.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/section_fit.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");

} // namespace

void TObjects::fit_into_section(objs_type& o) const {
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // free function.
    morv::fit_into_section(current_page(), o);
}

void TObjects::fit_objects_into_section(int section) {
    morv::fit_objects_into_section(current_page(), section);
}

void TObjects::propagate_change(int position, int dheight, int dtop, int dleft, int dwidth) {
    const cl_logical_page& page = current_page();
    const objs_type* changed = record_at(page, position);
    if (!changed)
        return;
    const QString name = changed->caption;
    // Links are held by name, so an unnamed object has no followers to look for.
    if (name.isEmpty())
        return;
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        // An object whose own change started this one does not follow it back.
        if (!o || i == position || page.selected(i) || o->telling_followers())
            continue;
        const int k = o->kind_code();
        // A follower moves by the same difference and keeps its distance and size: with dleft 5,
        // one at left 30 goes to 35.
        if (allows_position_link(k) && same_object_name(o->reference.position_ref, name) &&
            (dleft != 0 || dtop != 0))
            o->set_bounds(o->left() + dleft, o->top() + dtop, o->width(), o->height());
        // Tested apart from the position link, so a frame or line can move and resize in the same
        // pass, each link naming its own object.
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
    // Old reasons are cleared first, otherwise a second run on the same page would list them
    // twice.
    for (int i = 1; i <= page.object_count; ++i)
        if (page_object* o = page.object(i))
            o->load_corrections.clear();
    const int page_width = cm_to_screen_x(page.page_width);
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o)
            continue;
        const cl_sezione* own = page.section(o->section);
        // An object whose section is not found is still corrected, but with an empty section name
        // in the notice and without the test against the section's lower end.
        const QString section_name = own ? own->name() : QString();
        const int section_height = own ? cm_to_screen_y(own->height) : 0;
        auto notify = [&](const QString& reason) {
            show_message(type_name(o->kind_code()) + QStringLiteral(" <") + o->caption +
                             QStringLiteral(">") + crlf + QStringLiteral("sezione ") +
                             section_name + crlf + crlf + reason,
                         QStringLiteral("Notifica correzioni automatiche"), mb::icon_information);
            // The reason is kept on the object as well as shown, so load_correction_lines() can
            // list it later.
            o->load_corrections << reason;
        };
        // A line may have one side of zero, being horizontal or vertical; it is corrected only
        // when both are below 1. For other kinds each side is corrected separately.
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
        // Sizes are corrected before positions, because the tests and moves from here on use the
        // height and width. An object that is only partly above the section stays where it is.
        if (o->bottom() < 0) {
            o->set_top(0);
            notify(QStringLiteral("sopra l'orizzonte"));
        }
        if (o->left() < 0) {
            o->set_left(0);
            notify(QStringLiteral("troppo a sx"));
        }
        if (own && o->top() >= section_height) {
            // The object is placed with its bottom on the section's end: in a section of 100, one
            // of height 20 found at 130 goes to 80.
            o->set_top(section_height - o->height());
            notify(QStringLiteral("sotto l'orizzonte"));
        }
        if (o->left() >= page_width) {
            // Likewise the right edge lands on the page's edge: on a page 800 wide, an object of
            // width 50 found at 900 goes to 750.
            o->set_left(page_width - o->width());
            notify(QStringLiteral("troppo a dx"));
        }
    }
}

QStringList TObjects::load_correction_lines() const {
    QStringList lines;
    const Tglobale* g = globale_if_any();
    // Without the global state a single page is assumed.
    const int pages = g ? g->logical_page_count : 1;
    for (int p = 1; p <= pages; ++p) {
        const cl_logical_page& page = logical_page(p);
        for (int i = 1; i <= page.object_count; ++i) {
            const objs_type* o = record_at(page, i);
            if (!o || !o->corrected_after_load())
                continue;
            const cl_sezione* own = page.section(o->section);
            // The four texts are filled in by one arg call, so a caption that itself contains %5
            // is not taken for a placeholder. A section that is not found appears by its number.
            lines << QStringLiteral("pagina %1, sezione %2: %3 <%4> corretto (%5)")
                         .arg(p)
                         .arg(own ? own->name() : QString::number(o->section),
                              type_name(o->kind_code()), o->caption,
                              o->load_corrections.join(QStringLiteral(", ")));
        }
    }
    return lines;
}

} // namespace morv
