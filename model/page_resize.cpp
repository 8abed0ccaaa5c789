/*
 * Adapts the logical pages to the paper height of the selected printer. resize_pages_to_printer
 * works out the difference in hundredths of a centimetre and hands it to resize_page for each page
 * in turn. That method limits a reduction, lets section 2 and the objects of section 1 follow, and
 * then stores the new page height. Page and section heights are in centimetres while object
 * geometry is in screen pixels, so the difference is converted for each.
 */
#include "globale.h"

#include "jobs.h"
#include "misure.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

namespace {
const QString resize_caption = QStringLiteral("Ridimensionamento foglio");
}

void Tglobale::resize_pages_to_printer(bool ask) {
    // A report that gives both physical page dimensions is left alone, and a paper height of 0
    // offers nothing to compare with.
    if (!autosize_page || paper_height == 0 ||
        (phisical_page_width != 0 && phisical_page_height != 0))
        return;
    misure().read_printer(QString());
    const int new_height = misure().printer_paper_height;
    const int delta = new_height - paper_height;
    if (delta == 0)
        return;
    if (ask &&
        show_message(
            QStringLiteral("Vuoi modificare la dimensione della pagina in funzione della stampante "
                           "selezionata?"),
            resize_caption, mb::yes_no_cancel | mb::icon_question) != answer::yes)
        return;

    trace(QStringLiteral("000 start"), resize_caption, false);
    const int previous = current_page_index();
    for (int p = 1; p <= logical_page_count; ++p) {
        trace(QStringLiteral("start page %1").arg(p), resize_caption, false);
        select_logical_page(p, false, false);
        resize_page(p, delta);
        trace(QStringLiteral("end page %1").arg(p), resize_caption, false);
    }
    if (previous)
        select_logical_page(previous, false, false);
    // Stored only after the loop, so a second call with the same printer finds a difference of 0
    // and returns.
    paper_height = new_height;
    trace(QStringLiteral("999 end"), resize_caption, false);
}

void Tglobale::resize_page(int p, int delta) {
    cl_logical_page& page = logical_page(p);
    cl_sezione* main = page.section(1);
    if (!main || !main->autosize)
        return;
    cl_sezione* second = page.section_count > 1 ? page.section(2) : nullptr;
    if (delta < 0) {
        const double limit = second ? second->top + second->group_height : 0;
        // Shrinking stops where the group of section 2 ends. From 29.7 cm with delta -176 and a
        // limit of 28.5, the page would become 27.94, so delta is cut to -120.
        if (page.page_height() + delta / 100.0 < limit)
            delta = int(misure_round((limit - page.page_height()) * 100));
    }
    follow_page_height(p, delta);
    page.set_page_height(page.page_height() + delta / 100.0);
}

void Tglobale::follow_page_height(int p, int delta) {
    cl_logical_page& page = logical_page(p);
    cl_sezione* second = page.section_count > 1 ? page.section(2) : nullptr;
    auto grow_second = [&] {
        if (second && second->autosize)
            second->height += delta / 100.0;
    };
    // The objects below section 2 are found by its bottom before it grows and after it
    // shrinks, so they keep their distance from the page bottom.
    if (delta < 0) {
        grow_second();
        move_objects_for_resize(p, delta);
    } else {
        move_objects_for_resize(p, delta);
        grow_second();
    }
}

void Tglobale::move_objects_for_resize(int p, int delta) {
    // Clears the flag on every way out, exceptions included. It sets false rather than the earlier
    // value, so these calls must not be nested.
    struct resizing_guard {
        bool& flag;
        explicit resizing_guard(bool& f) : flag(f) { flag = true; }
        ~resizing_guard() { flag = false; }
    } guard(resizing);

    cl_logical_page& page = logical_page(p);
    const int b = cm_to_screen_y(delta / 100.0);
    int c = 0, d = 0;
    const cl_sezione* second = page.section_count > 1 ? page.section(2) : nullptr;
    // c stays 0 when no section 2 resizes itself; anchored_bottom then decides which objects move,
    // instead of their position.
    if (second && second->autosize) {
        d = cm_to_screen_y(second->top);
        c = cm_to_screen_y(second->top + second->height);
    }
    for (int i = 1; i <= page.object_count; ++i) {
        page_object* o = page.object(i);
        if (!o || o->section != 1)
            continue;
        QRect& r = o->geometry;
        if (o->is_graphic_kind()) {
            // A frame or line that starts above section 2 and ends below it is stretched, so that
            // it still spans the section: with d 200 and c 600, top 150 and height 500 reach 650.
            if (c != 0) {
                if (r.top() > c)
                    r.translate(0, b);
                else if (r.top() < d && r.top() + r.height() > c)
                    r.setHeight(r.height() + b);
            } else if (o->anchored_bottom) {
                r.translate(0, b);
            }
        } else if ((c != 0 && r.top() > c) || (c == 0 && o->anchored_bottom)) {
            r.translate(0, b);
        }
    }
}

} // namespace morv
