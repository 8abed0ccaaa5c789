/*
 * Draws the objects of logical page 1 as one label, by filling a print_request for each and
 * calling its print operation. The printer path sorts the objects and carries a vertical shift
 * from one to the next; the preview path does neither. Both collect the objects afresh on each
 * call.
 */
#include "label_drawing.h"

#include "model/jobs.h"
#include "model/misure.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "objects/print_units.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace morv {

namespace {

// Records are numbered from 1; a number without a record is skipped, so the list can be shorter
// than object_count.
std::vector<objs_type*> objects_of_first_page() {
    std::vector<objs_type*> objects;
    const cl_logical_page& page = logical_page(1);
    for (int i = 1; i <= page.object_count; ++i)
        if (objs_type* record = record_at(page, i))
            objects.push_back(record);
    return objects;
}

} // namespace

void draw_label(QPainter& printer, const label_place& place, bool border) {
    std::vector<objs_type*> objects = objects_of_first_page();
    std::stable_sort(objects.begin(), objects.end(),
                     [](const objs_type* a, const objs_type* b) { return a->top() < b->top(); });
    // One shift for the whole label: a text that grows pushes what lies below it.
    int shift = 0;
    // top_shift goes in and comes back: if an object returns 12, the next one starts with 12. This
    // is why the objects must be sorted by top first.
    for (objs_type* object : objects) {
        print_request request;
        request.printer = &printer;
        request.x = place.left;
        request.y = place.top;
        request.scale = printer_scale();
        request.top_shift = shift;
        request.available_height = place.height;
        object->print(request);
        shift = request.top_shift;
    }
    if (border) {
        // An active brush would fill the rectangle over the finished label; save and restore keep
        // the change from reaching the next one.
        printer.save();
        printer.setBrush(Qt::NoBrush);
        printer.drawRect(place.left, place.top, place.width, place.height);
        printer.restore();
    }
}

void draw_label_preview(QPainter& preview) {
    for (objs_type* object : objects_of_first_page()) {
        print_request request;
        request.preview = &preview;
        request.to_preview = true;
        request.scale = preview_scale();
        object->print(request);
    }
}

int label_preview_width() {
    return cm_to_screen_x(logical_page(1).page_width);
}

int label_preview_height() {
    return cm_to_screen_y(logical_page(1).page_height());
}

} // namespace morv
