// Selection, stepping through the list and the designer's hit test.

#include "graphic_obj.h"
#include "objects_manager.h"
#include "objs_type.h"

#include "model/globale.h"
#include "model/jobs.h"

#include <limits>
#include <vector>

namespace morv {

namespace {

// Keeps two flags in step: the page's own selected flag for the position, and the record's copy
// set through show_selected. When the entry holds no record, just the page's flag changes.
void set_selection(cl_logical_page& page, int i, bool state) {
    page.set_selected(i, state);
    if (objs_type* o = record_at(page, i))
        o->show_selected(state);
}

} // namespace

// Clears the others first, then applies the state, so select(3, true, false) leaves 3 as the sole
// selection. A position outside the list still clears the others and then changes nothing more.
void TObjects::select(int position, bool state, bool keep_others) {
    // The current page is fetched only after a job with a page is known to exist.
    const cl_job* job = current_job();
    if (!job || job->current_page_index == 0)
        return;
    cl_logical_page& page = current_page();
    if (!keep_others)
        for (int i = 1; i <= page.object_count; ++i)
            if (i != position && page.selected(i))
                set_selection(page, i, false);
    if (position == 0) {
        for (int i = 1; i <= page.object_count; ++i)
            set_selection(page, i, state);
        return;
    }
    if (position >= 1 && position <= page.object_count)
        set_selection(page, position, state);
}

void TObjects::toggle_selection(int position, bool keep_others) {
    cl_logical_page& page = current_page();
    if (position < 1 || position > page.object_count)
        return;
    select(position, !page.selected(position), keep_others);
}

QString TObjects::selected_positions_text(bool deselect) {
    cl_logical_page& page = current_page();
    QStringList positions;
    for (int i = 1; i <= page.object_count; ++i)
        if (page.selected(i))
            positions << QString::number(i);
    // The list is complete before the selection is dropped; the other way round it would be empty.
    if (deselect)
        deselect_all();
    return positions.join(QLatin1Char(' '));
}

// Reads what selected_positions_text wrote, such as "2 5". Reading stops at the first item that is
// not a number, while positions past the end of the list are skipped, since the list may be
// shorter by now.
void TObjects::restore_selection(const QString& text) {
    deselect_all();
    const cl_logical_page& page = current_page();
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int position = item.toInt(&ok);
        if (!ok)
            break;
        if (position >= 1 && position <= page.object_count)
            select(position, true, true);
    }
}

// Tries at most n positions, wrapping at both ends, and the start itself comes last: with 5
// objects, forward from 3 tries 4, 5, 1, 2, 3. A start of 0 leads to 1 going forward and to 5
// going back.
int TObjects::next_object(int start, bool forward, bool skip_hidden) const {
    const cl_logical_page& page = current_page();
    const int n = page.object_count;
    if (n == 0)
        return 0;
    int position = start;
    for (int step = 0; step < n; ++step) {
        if (forward)
            position = position <= 0 || position >= n ? 1 : position + 1;
        else
            position = position <= 1 || position > n ? n : position - 1;
        const objs_type* o = record_at(page, position);
        // Without skip_hidden the neighbour is returned at once, even when its entry holds no
        // record.
        if (!skip_hidden || (o && o->visibility_rule != 1))
            return position;
    }
    return 0;
}

objs_type* TObjects::hit_test(kind_set kinds, int section, bool prefer_smallest,
                              QPoint point) const {
    const cl_logical_page& page = current_page();
    const Tglobale* g = globale_if_any();
    const bool show_hidden = g && g->show_hidden_objects;
    std::vector<objs_type*> hits;
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o || o->section != section || !in_kind_set(o->kind_code(), kinds))
            continue;
        if (!show_hidden && !o->visible)
            continue;
        int w = o->width(), h = o->height();
        // Graphics are tested with their measured size instead of their stored width and height.
        if (const graphic_obj* graphic = o->as_graphic()) {
            w = graphic->measured_size().width();
            h = graphic->measured_size().height();
        }
        // Both edges count as inside: an object at left 20 with width 10 is hit from x 20 to 30.
        if (point.x() >= o->left() && point.x() <= o->left() + w && point.y() >= o->top() &&
            point.y() <= o->top() + h)
            hits.push_back(o);
    }
    if (hits.empty())
        return nullptr;
    if (prefer_smallest) {
        objs_type* best = nullptr;
        long long best_area = std::numeric_limits<long long>::max();
        for (objs_type* o : hits) {
            int w = o->width(), h = o->height();
            if (const graphic_obj* graphic = o->as_graphic()) {
                w = graphic->measured_size().width();
                h = graphic->measured_size().height();
            }
            // Each side counts as at least 1, so a 200 by 0 object has area 200, not 0. The strict
            // comparison below keeps the earlier object on a tie.
            const long long area = (long long)std::max(w, 1) * std::max(h, 1);
            if (area < best_area) {
                best_area = area;
                best = o;
            }
        }
        return best;
    }
    // Repeated clicks on a stack reach the object under the selected one.
    if (hits.front()->selected() && hits.size() > 1)
        return hits[1];
    return hits.front();
}

} // namespace morv
