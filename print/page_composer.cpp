/*
 * Places the pending snapshots of a logical page on one physical page. compose hands the head of
 * the list to place, which walks the section's print table: objects are printed to measure them,
 * and a child section calls place again for each of its records. A placement puts a copy of its
 * snapshot on the page and ends complete, continued on the next page, split in two, or withdrawn.
 * What is left over lives in the list, in split_level and in continuation_level, so these must be
 * kept from one page to the next.
 */
#include "page_composer.h"

#include "section_print_objects.h"
#include "section_values.h"

#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "objects/print_units.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <algorithm>

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");
constexpr double epsilon = 1e-9;

double design_cm(int design_px) {
    return preview_px_to_cm(design_to_preview(design_px));
}

// Where the child records break, the parent's objects below their slot belong to the page
// that completes the children: on this page they are not drawn.
void hide_below_child(const cl_section_print_objects& table, int child_entry,
                      cl_print_section& copy) {
    // Entries count from 1, the arrays from 0. An object whose top equals the child's stays
    // visible; only lower ones are hidden, and only in the page's copy, so the snapshot in the
    // list still has them for the page that completes the children.
    for (int k = child_entry + 1; k <= table.count; ++k) {
        const int e = table.entry[k - 1];
        if (cl_section_print_objects::is_child(e) || table.top[k - 1] <= table.top[child_entry - 1])
            continue;
        if (cl_print_campo* v = copy.value_of(e))
            v->hidden = true;
    }
}

} // namespace

void prepare_print_table(cl_logical_page& page, cl_sezione& section) {
    cl_section_print_objects& table = print_table(section);
    table.clear();
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        // Rule 1 hides an object on every page.
        if (!o || o->section != section.number || o->visibility_rule == 1)
            continue;
        table.add_object(i, design_to_preview(o->top()), design_to_preview(o->height()));
    }
    // The section's top is in centimetres and the objects' tops in design units; both enter the
    // table in preview pixels, so that the sort compares like with like.
    if (const int child = page.first_child(section.number))
        table.add_child(child, cm_to_preview_px(page.section(child)->top));
    table.sort(page);
}

page_composer::page_composer(cl_job& job, cl_logical_page& page, int logical_page_index,
                             snapshot_list& list)
    : job_(job), page_(page), logical_index_(logical_page_index), list_(list) {
}

void page_composer::check_cancel() const {
    // abandon does not return: a cancel leaves place midway, with the page and the list partly
    // changed.
    if (cancel && cancel())
        abandon();
}

snapshot_list::iterator page_composer::after_descendants(snapshot_list::iterator p) const {
    const int s = p->section;
    // Descendants follow their record directly and have higher section numbers: in a list of
    // sections 1 2 3 3 2, starting from the first 2, the result is the second 2.
    auto it = std::next(p);
    while (it != list_.end() && it->section > s)
        ++it;
    return it;
}

void page_composer::compose(cl_print_page& page, int first_physical_page) {
    first_physical_page_ = first_physical_page;
    if (list_.empty())
        return;
    double used = 0;
    // The result and the used height are not needed here: the list and the two levels tell what is
    // still to be placed.
    place(1, list_.begin(), page, true, false, used, page_.section(1)->height, 0);
}

void page_composer::main_section_overflow(const objs_type& o) const {
    show_message(QStringLiteral("Pagina logica: ") + QString::number(logical_index_) + crlf +
                     QStringLiteral("Pagina fisica: ") +
                     QString::number(job_.current_physical_page()) + crlf +
                     QStringLiteral("Oggetto: ") + o.name() + crlf + QStringLiteral("posizione: ") +
                     QString::number(design_cm(o.top()), 'f', 2) + crlf + crlf +
                     QStringLiteral("La sezione principale del formato di stampa deborda dai "
                                    "margini.") +
                     crlf +
                     QStringLiteral("Correggere il formato di stampa o le impostazioni di "
                                    "configurazione"),
                 application_title(), mb::icon_error);
    abandon();
}

bool page_composer::place_object(cl_section_print_objects& table, int i, objs_type& o,
                                 const cl_print_section& p, double available, bool must_place,
                                 double& largest_bottom) {
    // Growth is kept per physical page, so each call into the table names the page.
    const int pg = job_.current_physical_page();
    const double shift = o.common.fixed_position ? 0 : table.growth_of_entry(pg, i);
    const double stretch =
        o.is_graphic() ? table.growth_within(pg, i, design_to_preview(o.height())) : 0;
    o.top_shift = shift;
    o.stretch = stretch;
    // The record's last page is not known while it is placed: a picture or frame hidden
    // now may show when drawn, so its shift and stretch are kept even then.
    if (o.is_image() || o.is_graphic()) {
        if (objects_manager().visibility_hides(o.visibility_rule, pg, true, p.first_page,
                                               p.last_page, o.section) ||
            !objects_manager().print_if(o))
            return true;
    }

    int available_px = cm_to_preview_px(available);
    if (available_px == 0)
        available_px = -1;
    print_request r;
    r.printer = printer_canvas;
    r.to_preview = true;
    r.y = cm_to_preview_px(p.y);
    r.top_shift = cm_to_preview_px(shift);
    r.stretch = cm_to_preview_px(stretch);
    r.available_height = available_px;
    r.must_place = must_place;
    r.record_first_page = p.first_page;
    r.record_last_page = p.last_page;
    r.printing_flag = &job_.print.object_printing;
    // The growth of a text is read from how far print moves top_shift: 40 going in and 52 coming
    // out are 12 pixels. Hidden texts and other objects count as 0.
    const int shift_in = r.top_shift;
    bool fits = o.print(r);
    const double growth = o.is_text() && !o.hidden ? preview_px_to_cm(r.top_shift - shift_in) : 0;
    table.set_growth(pg, i, growth);

    // The bottom is in centimetres from the section's top: an object at 2, 1 high, shifted by 0.5
    // and grown by 0.3 ends at 3.8. Images leave out shift and growth.
    double bottom = design_cm(o.top()) + design_cm(o.height()) + stretch;
    if (!o.is_image())
        bottom += shift + growth;
    // A hidden object takes no room: it passes the test below unless available itself is negative.
    if (o.hidden)
        bottom = 0;
    // The tolerance absorbs rounding in the conversions, so an object that ends exactly at the
    // available height fits.
    if (available + epsilon < bottom)
        fits = false;
    if (fits)
        largest_bottom = std::max(largest_bottom, bottom);
    return fits;
}

// One call of place: the section, its snapshot and copy, and what the entries placed so
// far decided.
struct page_composer::placing {
    int s;
    snapshot_list::iterator p;
    cl_print_page& page;
    bool must_place;
    bool keep;
    double available;
    double top_y;
    cl_sezione* sec;
    bool main;
    int pg;
    // Left out above the child in a continuation without reprint.
    double shift = 0;
    // An index, not a reference: the children add their copies to the same vector, which may move
    // its elements. copy() looks the element up afresh for the same reason.
    std::size_t copy_index = 0;
    cl_section_print_objects* table = nullptr;
    // Centimetres used on this page by the child's records so far.
    double child_heights = 0;
    double largest = 0;
    bool text_placed = false;
    bool children_placed = false;
    // A child record goes on to the next page while this section's own fields are not split.
    bool children_continue = false;
    bool complete = true;
    double used = 0;

    cl_print_section& copy() { return page.placed[copy_index]; }
};

bool page_composer::place(int s, snapshot_list::iterator p, cl_print_page& page, bool must_place,
                          bool keep_inherited, double& used, double available, double top_y) {
    cl_sezione* sec = page_.section(s);
    const bool main = s == 1;
    const int pg = job_.current_physical_page();
    // With a split or a continuation pending, this page carries on a record whose start is already
    // marked.
    if (!pending() && main)
        page_.mark_record_start(pg, first_physical_page_);
    used = 0;
    // Neither a copy nor the children are placed, and the record counts as complete with no
    // height, so a parent steps over it and its descendants.
    if (sec->dont_print)
        return true;
    placing f{.s = s,
              .p = p,
              .page = page,
              .must_place = must_place,
              .keep = keep_inherited || sec->dont_break_fields,
              .available = available,
              .top_y = top_y,
              .sec = sec,
              .main = main,
              .pg = pg};
    begin_section(f);
    for (int i = 1; i <= f.table->count && f.complete; ++i) {
        check_cancel();
        const int e = f.table->entry[i - 1];
        const entry_outcome outcome =
            cl_section_print_objects::is_child(e)
                ? place_children(f, i, cl_section_print_objects::child_of(e))
                : place_entry_object(f, i, e);
        // The copy is already off the page, so finish_section, which writes to it, must not run;
        // used stays 0.
        if (outcome == entry_outcome::withdrawn)
            return false;
        if (outcome == entry_outcome::stop)
            break;
    }
    finish_section(f);
    used = f.used;
    return f.complete;
}

void page_composer::begin_section(placing& f) {
    const int child = page_.first_child(f.s);
    // Only the children are shown again here, so the section moves up by the child's top to close
    // the gap. With top_y 5 and a child top of 3, y becomes 2, the child's slot lands at 5, and
    // the available height grows by 3.
    if (!f.main && child && continuation_level != 0 && continuation_level >= f.s &&
        !f.sec->reprint && split_level == 0) {
        f.shift = page_.section(child)->top;
        f.top_y -= f.shift;
        f.available += f.shift;
    }
    f.p->y = f.top_y;
    // A record that carries on from an earlier page keeps the page it began on.
    if (f.p->first_page == 0 || !pending())
        f.p->first_page = f.pg;
    restore_values(page_, *f.p);
    // Copied after y and first_page are set, so that the page's copy has both.
    f.page.placed.push_back(*f.p);
    f.copy_index = f.page.placed.size() - 1;
    f.table = &print_table(*f.sec);
}

void page_composer::withdraw_copy(placing& f) {
    // The children's copies stand behind this one, so everything to the end goes with it.
    f.page.placed.erase(f.page.placed.begin() + long(f.copy_index), f.page.placed.end());
}

page_composer::entry_outcome page_composer::place_children(placing& f, int i, int c) {
    cl_sezione& cs = *page_.section(c);
    int handled = 0;
    bool stop = false;
    // The walk covers the child's records and their descendants, and ends at the first snapshot of
    // a section above the child.
    auto cur = std::next(f.p);
    while (cur != list_.end() && cur->section >= c) {
        if (cur->section > c) {
            // A deeper snapshot without a record of the child: nothing can place it.
            cur = list_.erase(cur);
            continue;
        }
        double used_child = 0;
        const bool ok = place_child(f, i, cs, cur, handled, used_child);
        f.child_heights += used_child;
        ++handled;
        if (ok) {
            auto next = after_descendants(cur);
            // Under the main section a complete record leaves the list at once. Deeper down it
            // stays, because the parent may still be withdrawn and then needs its children again
            // on the next page.
            cur = f.main ? list_.erase(cur, next) : next;
            if (f.main && pending())
                break;
            continue;
        }
        if (child_left_over(f, cur) == entry_outcome::withdrawn)
            return entry_outcome::withdrawn;
        stop = true;
        break;
    }
    set_child_growth(f, i, cs, handled);
    if (stop) {
        if (!f.main)
            hide_below_child(*f.table, i, f.copy());
        return entry_outcome::stop;
    }
    f.children_placed = true;
    return entry_outcome::next;
}

bool page_composer::place_child(placing& f, int i, const cl_sezione& cs,
                                snapshot_list::iterator cur, int handled, double& used_child) {
    cl_section_print_objects& table = *f.table;
    const double growth = table.growth_of_entry(f.pg, i);
    // Records stack downwards from the child's slot: y 2, slot 3 and 3 cm of records already
    // placed put the next one at 8, if nothing above the slot has grown.
    const double child_top = f.p->y + cs.top + f.child_heights + growth;
    // Below the main section, the child gets its own height plus what the parent has beyond its
    // group height: 1 + (10 - 4) = 7, less 1.5 already used, leaves 5.5.
    double child_available =
        (f.main ? cs.height : cs.height + (f.available - f.sec->group_height)) - f.child_heights;
    if (f.main && growth != 0) {
        child_available -= growth;
        table.set_growth(f.pg, i, -growth);
    }
    // The first record under the main section must be placed, by a split if need be; otherwise one
    // taller than the page would be put off from page to page without end.
    const bool must_child = (f.must_place && handled == 0) || (f.main && f.child_heights == 0);
    return place(cs.number, cur, f.page, must_child, f.keep, used_child, child_available,
                 child_top);
}

page_composer::entry_outcome page_composer::child_left_over(placing& f,
                                                            snapshot_list::iterator cur) {
    // Everything between f.p and stop_at is already on the page. With split_level 3, a walk over
    // section 3 drops cur and leaves its continuation next; a walk over section 2 keeps cur.
    if (split_level != 0) {
        // The split snapshot itself gives way to its continuation; above the split level
        // the snapshot stays and is placed again with its fields.
        auto stop_at = cur->section == split_level ? std::next(cur) : cur;
        list_.erase(std::next(f.p), stop_at);
        f.complete = false;
        return entry_outcome::stop;
    }
    // Kept together, the section moves to the next page with its children. Its start is forgotten
    // only if it was on this page.
    if (!f.must_place && f.sec->dont_break_subsections) {
        withdraw_copy(f);
        if (f.p->first_page == f.pg)
            f.p->first_page = 0;
        return entry_outcome::withdrawn;
    }
    // The records before cur are complete; finish_section erases the marked ones.
    for (auto k = std::next(f.p); k != cur; ++k)
        k->remove_mark = true;
    // The section takes all the room left, less the shift that begin_section had added to it.
    f.used = f.available - f.shift;
    f.children_continue = true;
    f.complete = false;
    return entry_outcome::stop;
}

void page_composer::set_child_growth(placing& f, int i, const cl_sezione& cs, int handled) {
    // Three records of 1 cm in a 1 cm slot grow it by 2; no records give -1, which closes the
    // slot. With fill_tutto, a section other than the main one does not shrink once a record was
    // handled.
    double g = f.child_heights - cs.height;
    if (handled > 0 && cs.fill_tutto) {
        if (f.main)
            g = -f.table->growth_of_entry(f.pg, i);
        else if (g < 0)
            g = 0;
    }
    f.table->set_growth(f.pg, i, g);
}

page_composer::entry_outcome page_composer::place_entry_object(placing& f, int i, int e) {
    objs_type* o = record_at(page_, e);
    if (!o)
        return entry_outcome::next;
    const bool continuing_here = continuation_level != 0 && continuation_level >= f.s;
    if (!f.main && continuing_here && !f.sec->reprint && split_level == 0) {
        // A continuation without reprint leaves the fields out.
        if (cl_print_campo* v = f.copy().value_of(e))
            v->hidden = true;
        return entry_outcome::next;
    }
    if (place_object(*f.table, i, *o, *f.p, f.available, f.must_place, f.largest)) {
        f.text_placed = f.text_placed || o->is_text();
        return entry_outcome::next;
    }
    // This call does not return, so the code below deals only with sections under the main one.
    if (f.main)
        main_section_overflow(*o);
    // A split needs either an obligation to place the record here or a text already placed and no
    // rule that keeps the fields together; otherwise the whole record moves on.
    if (f.must_place || (!f.keep && f.text_placed)) {
        split_record(f, i, *o);
        return entry_outcome::stop;
    }
    withdraw_copy(f);
    // The snapshot stays in the list; 0 lets begin_section enter the page where it finally lands.
    f.p->first_page = 0;
    split_level = 0;
    return entry_outcome::withdrawn;
}

void page_composer::split_record(placing& f, int i, objs_type& o) {
    // What is placed stays here, the rest continues.
    save_values(page_, *f.p);
    cl_print_section& copy = f.copy();
    save_values(page_, copy);
    cl_print_section rest = f.p->continuation();
    const cl_section_print_objects& table = *f.table;
    for (int k = 1; k <= table.count; ++k) {
        const int ek = table.entry[k - 1];
        if (cl_section_print_objects::is_child(ek))
            continue;
        cl_print_campo* in_copy = copy.value_of(ek);
        cl_print_campo* in_rest = rest.value_of(ek);
        if (!in_copy || !in_rest)
            continue;
        // With entries A, B and C, where B does not fit and has no alternate text, the page keeps
        // A and the continuation shows B and C.
        if (k < i) {
            in_rest->hidden = true;
        } else if (k == i) {
            label_obj* l = o.as_label();
            // The label is divided: its copy stays visible here and the continuation takes the
            // alternate text, without the number. The reset keeps that text from being used again
            // for a later record.
            if (l && l->alternate) {
                in_rest->value = *l->alternate;
                in_rest->has_numeric = false;
                l->alternate.reset();
            } else {
                in_copy->hidden = true;
            }
        } else {
            in_copy->hidden = true;
        }
    }
    // The children are complete on this page: the continuation does not walk them again.
    if (f.children_placed)
        list_.erase(std::next(f.p), after_descendants(f.p));
    // Right behind f.p, where child_left_over in the parent erases f.p and leaves the continuation
    // as the next record to place.
    list_.insert(std::next(f.p), rest);
    split_level = f.s;
    f.complete = false;
}

void page_composer::finish_section(placing& f) {
    // Snapshots marked for removal follow p directly (those between p and the one that
    // continues).
    for (auto it = std::next(f.p); it != list_.end() && it->remove_mark;)
        it = list_.erase(it);
    if (f.complete && split_level == f.s)
        split_level = 0;

    cl_print_section& copy = f.copy();
    save_values(page_, copy, true);
    // -1 stands for a record that goes on to another page.
    copy.last_page = f.complete ? f.pg : -1;
    f.p->last_page = copy.last_page;

    if (f.main) {
        const auto next = std::next(f.p);
        // The main record leaves the list only when no child snapshot is left behind it.
        if (f.complete && (next == list_.end() || next->section == 1)) {
            list_.erase(f.p);
            page_.mark_record_end(f.pg, first_physical_page_);
        }
        f.used = 0;
    } else {
        if (record_script)
            record_script(*f.sec);
        // Sections finish from the inside out, so an enclosing section below the main one
        // overwrites the level set by its child.
        continuation_level = f.children_continue ? f.s : 0;
        if (!f.children_continue) {
            const double growth =
                f.table->growth_above(f.pg, cm_to_preview_px(f.sec->group_height));
            // Group height 4 and growth 1.5 use 5.5 cm, if that much is available. An object that
            // ends lower, at 6, raises this to 6.1.
            f.used = std::min(f.available, f.sec->group_height + growth) - f.shift;
            if (f.largest - f.shift > f.used)
                f.used = f.largest - f.shift + 0.1;
        }
    }
    copy.height = f.used;
}

} // namespace morv
