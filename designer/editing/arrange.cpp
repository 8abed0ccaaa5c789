/*
 * Arranges the selected objects of the current logical page: aligns them, gives them one size,
 * spaces them evenly or moves them to one end of the page's list. The geometry commands first
 * collect the selection in list order and then work on those pointers, which the page still owns.
 * A command with too few objects selected beeps and changes nothing; otherwise it ends by marking
 * the report as modified.
 */
#include "arrange.h"

#include "objects/bmp_obj.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include "model/jobs.h"
#include "support/system_utils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace morv {

namespace {

std::vector<objs_type*> selected_objects() {
    const cl_logical_page& page = current_page();
    std::vector<objs_type*> objects;
    for (int i = 1; i <= page.object_count; ++i)
        if (page.selected(i))
            if (objs_type* o = record_at(page, i))
                objects.push_back(o);
    return objects;
}

// The page's list with the selected entries moved to one end.
void move_selection_to(bool front) {
    // List positions run from 1 to object_count. With A, B, C, D in the list and B and D selected,
    // moving to the front gives A, C, B, D and moving to the back gives B, D, A, C; the order
    // inside both groups stays.
    cl_logical_page& page = current_page();
    if (page.selected_count() == 0) {
        beep();
        return;
    }
    const int n = page.object_count;
    std::vector<std::pair<std::unique_ptr<page_object>, bool>> kept, moved;
    for (int i = 1; i <= n; ++i) {
        // The flag belongs to the position and not to the object, so it is read here and travels
        // with the object to its new place.
        const bool selected = page.selected(i);
        (selected ? moved : kept).emplace_back(page.take_object(i), selected);
    }
    auto& first = front ? kept : moved;
    auto& second = front ? moved : kept;
    int i = 1;
    for (auto* part : {&first, &second})
        for (auto& [object, selected] : *part) {
            // Both groups together hold n entries, so each position emptied above is filled again
            // and object_count stays right.
            page.set_object(i, std::move(object));
            page.set_selected(i, selected);
            ++i;
        }
    mark_report_modified();
}

} // namespace

void align_selection(align_op op) {
    const std::vector<objs_type*> objects = selected_objects();
    if (objects.empty()) {
        beep();
        return;
    }
    // All the extremes are found before anything moves, so the reference edge can't shift during
    // the alignment. With tops 10 and 5 and heights 20 and 40 the lowest bottom is 45, and
    // aligning bottoms gives the tops 25 and 5.
    int lowest_bottom = -29999, top_most = 29999, left_most = 29999, right_most = -29999;
    for (const objs_type* o : objects) {
        lowest_bottom = std::max(lowest_bottom, o->top() + o->height());
        top_most = std::min(top_most, o->top());
        left_most = std::min(left_most, o->left());
        right_most = std::max(right_most, o->left() + o->width());
    }
    for (objs_type* o : objects) {
        switch (op) {
        case align_op::bottoms:
            o->set_top(lowest_bottom - o->height());
            break;
        case align_op::tops:
            o->set_top(top_most);
            break;
        case align_op::lefts:
            o->set_left(left_most);
            break;
        case align_op::rights:
            o->set_left(right_most - o->width());
            break;
        }
    }
    mark_report_modified();
}

void same_size(size_op op) {
    const std::vector<objs_type*> objects = selected_objects();
    if (objects.size() < 2) {
        beep();
        return;
    }
    // The model is the selected object that stands first in the list, whichever was clicked first;
    // it keeps its own size.
    const objs_type& model = *objects.front();
    for (std::size_t i = 1; i < objects.size(); ++i) {
        objs_type& o = *objects[i];
        // The size is now given from outside, so automatic sizing is switched off, even if only
        // one dimension is being matched.
        if (label_obj* text = o.as_label())
            text->auto_size = false;
        if (bmp_obj* image = o.as_bitmap())
            image->auto_size = false;
        const int w = op == size_op::height ? o.width() : model.width();
        const int h = op == size_op::width ? o.height() : model.height();
        o.set_bounds(o.left(), o.top(), w, h);
    }
    mark_report_modified();
}

void space_evenly(spacing_op op) {
    std::vector<objs_type*> objects = selected_objects();
    if (objects.size() < 3) {
        beep();
        return;
    }
    const bool across = op == spacing_op::horizontal;
    auto start = [&](const objs_type* o) { return across ? o->left() : o->top(); };
    auto length = [&](const objs_type* o) { return across ? o->width() : o->height(); };
    // From here on the order is that of the positions on the page; objects with the same start
    // keep their list order.
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const objs_type* a, const objs_type* b) { return start(a) < start(b); });
    const int first = start(objects.front());
    const int end = start(objects.back()) + length(objects.back());
    long long occupied = 0;
    for (const objs_type* o : objects)
        occupied += length(o);
    const int gaps = int(objects.size()) - 1;
    // Negative when the objects together are longer than the span; the gaps then turn into
    // overlaps.
    const long long free = end - first - occupied;
    long long position = first;
    for (int i = 0; i < int(objects.size()); ++i) {
        objs_type* o = objects[i];
        // The first and the last object stay where they are and mark out the span.
        if (i > 0 && i < gaps) {
            // Spread what does not divide evenly over the first gaps.
            const int at = int(position);
            if (across)
                o->set_left(at);
            else
                o->set_top(at);
        }
        // Starts 0, 12 and 51 with lengths of 10 give a span of 61, 31 free and 2 gaps: the first
        // gap gets 16, the second 15, so the middle object goes to 26 and the last one is met at
        // 51.
        position += length(o) + free / gaps + (i < free % gaps ? 1 : 0);
    }
    mark_report_modified();
}

void bring_to_front() {
    move_selection_to(true);
}

void send_to_back() {
    move_selection_to(false);
}

} // namespace morv
