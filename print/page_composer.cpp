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
    if (const int child = page.first_child(section.number))
        table.add_child(child, cm_to_preview_px(page.section(child)->top));
    table.sort(page);
}

page_composer::page_composer(cl_job& job, cl_logical_page& page, int logical_page_index,
                             snapshot_list& list)
    : job_(job), page_(page), logical_index_(logical_page_index), list_(list) {
}

void page_composer::check_cancel() const {
    if (cancel && cancel())
        abandon();
}

snapshot_list::iterator page_composer::after_descendants(snapshot_list::iterator p) const {
    const int s = p->section;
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
    const int shift_in = r.top_shift;
    bool fits = o.print(r);
    const double growth = o.is_text() && !o.hidden ? preview_px_to_cm(r.top_shift - shift_in) : 0;
    table.set_growth(pg, i, growth);

    double bottom = design_cm(o.top()) + design_cm(o.height()) + stretch;
    if (!o.is_image())
        bottom += shift + growth;
    if (o.hidden)
        bottom = 0;
    if (available + epsilon < bottom)
        fits = false;
    if (fits)
        largest_bottom = std::max(largest_bottom, bottom);
    return fits;
}

bool page_composer::place(int s, snapshot_list::iterator p, cl_print_page& page, bool must_place,
                          bool keep_inherited, double& used, double available, double top_y) {
    cl_sezione* sec = page_.section(s);
    const bool main = s == 1;
    const int pg = job_.current_physical_page();
    if (!pending() && main)
        page_.mark_record_start(pg, first_physical_page_);
    used = 0;
    if (sec->dont_print)
        return true;
    const bool keep = keep_inherited || sec->dont_break_fields;
    const int child = page_.first_child(s);

    // A continuation without reprint leaves out the fields above the child.
    double shift = 0;
    if (!main && child && continuation_level != 0 && continuation_level >= s && !sec->reprint &&
        split_level == 0) {
        shift = page_.section(child)->top;
        top_y -= shift;
        available += shift;
    }

    p->y = top_y;
    if (p->first_page == 0 || !pending())
        p->first_page = pg;
    restore_values(page_, *p);
    page.placed.push_back(*p);
    const std::size_t copy_index = page.placed.size() - 1;

    cl_section_print_objects& table = print_table(*sec);
    double child_heights = 0;
    double largest = 0;
    bool text_placed = false;
    bool children_placed = false;
    bool children_continue = false;
    bool complete = true;

    for (int i = 1; i <= table.count && complete; ++i) {
        check_cancel();
        const int e = table.entry[i - 1];
        if (cl_section_print_objects::is_child(e)) {
            const int c = cl_section_print_objects::child_of(e);
            cl_sezione* cs = page_.section(c);
            int handled = 0;
            bool stop = false;
            auto cur = std::next(p);
            while (cur != list_.end() && cur->section >= c) {
                if (cur->section > c) {
                    // A deeper snapshot without a record of the child: nothing can place it.
                    cur = list_.erase(cur);
                    continue;
                }
                const double growth = table.growth_of_entry(pg, i);
                const double child_top = p->y + cs->top + child_heights + growth;
                double child_available =
                    (main ? cs->height : cs->height + (available - sec->group_height)) -
                    child_heights;
                if (main && growth != 0) {
                    child_available -= growth;
                    table.set_growth(pg, i, -growth);
                }
                const bool must_child =
                    (must_place && handled == 0) || (main && child_heights == 0);
                double used_child = 0;
                const bool ok =
                    place(c, cur, page, must_child, keep, used_child, child_available, child_top);
                child_heights += used_child;
                ++handled;
                if (ok) {
                    auto next = after_descendants(cur);
                    cur = main ? list_.erase(cur, next) : next;
                    if (main && pending())
                        break;
                    continue;
                }
                if (split_level != 0) {
                    // The split snapshot itself gives way to its continuation; above the split
                    // level the snapshot stays and is placed again with its fields.
                    auto stop_at = cur->section == split_level ? std::next(cur) : cur;
                    list_.erase(std::next(p), stop_at);
                    complete = false;
                    stop = true;
                    break;
                }
                if (!must_place && sec->dont_break_subsections) {
                    page.placed.erase(page.placed.begin() + long(copy_index), page.placed.end());
                    if (p->first_page == pg)
                        p->first_page = 0;
                    used = 0;
                    return false;
                }
                for (auto k = std::next(p); k != cur; ++k)
                    k->remove_mark = true;
                used = available - shift;
                children_continue = true;
                complete = false;
                stop = true;
                break;
            }
            double g = child_heights - cs->height;
            if (handled > 0 && cs->fill_tutto) {
                if (main)
                    g = -table.growth_of_entry(pg, i);
                else if (g < 0)
                    g = 0;
            }
            table.set_growth(pg, i, g);
            if (stop) {
                if (!main)
                    hide_below_child(table, i, page.placed[copy_index]);
                break;
            }
            children_placed = true;
            continue;
        }

        objs_type* o = record_at(page_, e);
        if (!o)
            continue;
        const bool continuing_here = continuation_level != 0 && continuation_level >= s;
        if (main || !continuing_here || sec->reprint || split_level != 0) {
            if (place_object(table, i, *o, *p, available, must_place, largest)) {
                text_placed = text_placed || o->is_text();
                continue;
            }
            if (main)
                main_section_overflow(*o);
            if (must_place || (!keep && text_placed)) {
                // Split the record: what is placed stays here, the rest continues.
                save_values(page_, *p);
                cl_print_section& copy = page.placed[copy_index];
                save_values(page_, copy);
                cl_print_section rest = p->continuation();
                for (int k = 1; k <= table.count; ++k) {
                    const int ek = table.entry[k - 1];
                    if (cl_section_print_objects::is_child(ek))
                        continue;
                    cl_print_campo* in_copy = copy.value_of(ek);
                    cl_print_campo* in_rest = rest.value_of(ek);
                    if (!in_copy || !in_rest)
                        continue;
                    if (k < i) {
                        in_rest->hidden = true;
                    } else if (k == i) {
                        label_obj* l = o->as_label();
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
                // The children are complete on this page: the continuation does not walk
                // them again.
                if (children_placed)
                    list_.erase(std::next(p), after_descendants(p));
                list_.insert(std::next(p), rest);
                split_level = s;
                complete = false;
                break;
            }
            page.placed.erase(page.placed.begin() + long(copy_index), page.placed.end());
            p->first_page = 0;
            split_level = 0;
            used = 0;
            return false;
        }
        if (cl_print_campo* v = page.placed[copy_index].value_of(e))
            v->hidden = true;
    }

    // Snapshots marked for removal follow p directly (those between p and the one that
    // continues).
    for (auto it = std::next(p); it != list_.end() && it->remove_mark;)
        it = list_.erase(it);
    if (complete && split_level == s)
        split_level = 0;

    cl_print_section& copy = page.placed[copy_index];
    save_values(page_, copy, true);
    copy.last_page = complete ? pg : -1;
    p->last_page = copy.last_page;

    if (main) {
        const auto next = std::next(p);
        if (complete && (next == list_.end() || next->section == 1)) {
            list_.erase(p);
            page_.mark_record_end(pg, first_physical_page_);
        }
        used = 0;
    } else {
        if (record_script)
            record_script(*sec);
        continuation_level = children_continue ? s : 0;
        if (!children_continue) {
            const double growth = table.growth_above(pg, cm_to_preview_px(sec->group_height));
            used = std::min(available, sec->group_height + growth) - shift;
            if (largest - shift > used)
                used = largest - shift + 0.1;
        }
    }
    copy.height = used;
    return complete;
}

} // namespace morv
