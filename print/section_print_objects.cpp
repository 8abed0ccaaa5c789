/*
 * Keeps a section's print table in parallel arrays and adds up how much the entries above a
 * position grew on a physical page. Entries are added, then sorted, and only then given growth:
 * growth is stored by entry index and sort does not move it. The growth sums also need the sorted
 * order, since they stop at the first entry that is not above the position.
 */
#include "section_print_objects.h"

#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/print_units.h"
#include "support/errors.h"

#include <algorithm>
#include <utility>

namespace morv {

namespace {

bool is_frame_or_line(const cl_logical_page& page, int value) {
    if (cl_section_print_objects::is_child(value))
        return false;
    const page_object* o = page.object(value);
    return o && o->is_graphic_kind();
}

} // namespace

int cm_to_preview_px(double cm) {
    return preview_scale().y(cm);
}

double preview_px_to_cm(double px) {
    return preview_scale().y_to_cm(px);
}

void cl_section_print_objects::clear() {
    // The arrays keep their old contents; count alone tells which entries are valid.
    count = 0;
    sorted = false;
    growth_.clear();
}

void cl_section_print_objects::add_object(int object, int top_px, int height_px) {
    if (count >= max_entries)
        throw Error(QStringLiteral("Troppi oggetti nella sezione %1").arg(section));
    entry[count] = object;
    top[count] = top_px;
    bottom[count] = top_px + height_px;
    ++count;
    sorted = false;
}

void cl_section_print_objects::add_child(int child, int top_px) {
    if (count >= max_entries)
        throw Error(QStringLiteral("Troppi oggetti nella sezione %1").arg(section));
    entry[count] = -child;
    top[count] = top_px;
    bottom[count] = 0;
    ++count;
    sorted = false;
}

void cl_section_print_objects::sort(const cl_logical_page& page) {
    for (int i = 0; i + 1 < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const bool j_graphic = is_frame_or_line(page, entry[j]);
            const bool i_graphic = is_frame_or_line(page, entry[i]);
            // Exchange sort: a graphic in slot i gives way to any non-graphic, and within the same
            // group the smaller top wins. A frame at 10 with labels at 50 and 20 ends as label 20,
            // label 50, frame 10.
            if ((top[j] < top[i] && !j_graphic) || (i_graphic && !j_graphic) ||
                (i_graphic && j_graphic && top[j] < top[i])) {
                std::swap(entry[i], entry[j]);
                std::swap(top[i], top[j]);
                std::swap(bottom[i], bottom[j]);
            }
        }
    sorted = true;
}

// Null when the page has no array, or no longer has one; the readers take that as zero growth.
const cl_section_print_objects::growth_array* cl_section_print_objects::growth(int page) const {
    auto it = growth_.find(page);
    return it == growth_.end() ? nullptr : it->second.get();
}

cl_section_print_objects::growth_array& cl_section_print_objects::growth_for(int page) {
    if (page < 1 || page > max_pages)
        throw Error(QStringLiteral("Pagina fisica %1 fuori dall'intervallo 1..%2")
                        .arg(page)
                        .arg(max_pages));
    auto& slot = growth_[page];
    if (!slot) {
        slot = std::make_unique<growth_array>();
        slot->fill(0);
        // Pages are composed in ascending order and only the page being composed reads its
        // growth: the arrays of the pages before it are let go, so that a long print holds
        // one per section instead of one per section and page.
        growth_.erase(growth_.begin(), growth_.find(page));
    }
    // Erasing other elements of a std::map leaves the reference to this one valid.
    return *slot;
}

// Neighbouring entries with the same bottom form a row, and a row counts only its largest growth.
// Bottoms 40, 40, 80 with growths 0.5, 0.8, 0.3, all above the position, give 0.8 + 0.3 = 1.1 cm.
double cl_section_print_objects::growth_above(int page, int position_px) const {
    const growth_array* g = growth(page);
    if (!g)
        return 0;
    double sum = 0;
    double row_max = 0;
    bool in_row = false;
    int row_bottom = 0;
    for (int k = 0; k < count && top[k] < position_px; ++k) {
        if (in_row && bottom[k] == row_bottom) {
            row_max = std::max(row_max, (*g)[k]);
            continue;
        }
        if (in_row)
            sum += row_max;
        in_row = true;
        row_bottom = bottom[k];
        row_max = (*g)[k];
    }
    if (in_row)
        sum += row_max;
    return sum;
}

double cl_section_print_objects::growth_of_entry(int page, int i) const {
    return growth_above(page, top[i - 1]);
}

// For top 100 and height 50 this is the growth above 149 less the growth above 100, that is, the
// growth added from the entry's top downwards within its height.
double cl_section_print_objects::growth_within(int page, int i, int height_px) const {
    return growth_above(page, top[i - 1] + height_px - 1) - growth_above(page, top[i - 1]);
}

double cl_section_print_objects::entry_growth(int page, int i) const {
    const growth_array* g = growth(page);
    return g ? (*g)[i - 1] : 0;
}

void cl_section_print_objects::set_growth(int page, int i, double cm) {
    growth_for(page)[i - 1] = cm;
}

cl_section_print_objects& print_table(cl_sezione& section) {
    auto* table = dynamic_cast<cl_section_print_objects*>(section.print_objects.get());
    // A part of another type is replaced just like a missing one; the section owns the new, empty
    // table.
    if (!table) {
        auto fresh = std::make_unique<cl_section_print_objects>(section.number);
        table = fresh.get();
        section.print_objects = std::move(fresh);
    }
    return *table;
}

} // namespace morv
