#include "objs_type.h"

#include "bmp_obj.h"
#include "graphic_obj.h"
#include "label_obj.h"
#include "objects_manager.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/errors.h"

namespace morv {

namespace {

// The re-entry flag of object prints outside any job's print (an object drawn alone).
bool g_printing_outside_jobs = false;

// Geometry set while a report is read or the pages follow the paper reproduces stored
// positions: nobody follows it.
bool propagation_suspended() {
    const Tglobale* g = globale_if_any();
    return g && (g->loading || g->resizing);
}

template <class T, class R> T& part_of(R* record) {
    T* part = dynamic_cast<T*>(record);
    if (!part)
        abandon();
    return *part;
}

} // namespace

bool object_print_in_progress() {
    const cl_job* job = current_job();
    return g_printing_outside_jobs || (job && job->print.object_printing);
}

objs_type::objs_type(int section_number) {
    section = section_number;
}

objs_type::~objs_type() = default;

void objs_type::set_left(int value) {
    const QRect before = geometry;
    geometry.moveLeft(value);
    notice_change(before);
}

void objs_type::set_top(int value) {
    const QRect before = geometry;
    geometry.moveTop(value);
    notice_change(before);
}

void objs_type::set_width(int value) {
    const QRect before = geometry;
    apply_size(value, height());
    notice_change(before);
}

void objs_type::set_height(int value) {
    const QRect before = geometry;
    apply_size(width(), value);
    notice_change(before);
}

void objs_type::set_bounds(int l, int t, int w, int h) {
    const QRect before = geometry;
    geometry.moveTo(l, t);
    apply_size(w, h);
    notice_change(before);
}

void objs_type::move_to(int l, int t) {
    if (l != left())
        set_left(l);
    if (t != top())
        set_top(t);
}

void objs_type::apply_size(int w, int h) {
    geometry.setWidth(w);
    geometry.setHeight(h);
}

void objs_type::set_anchored_bottom(bool anchored) {
    anchored_bottom = anchored && section == 1;
}

void objs_type::set_visibility_rule(int rule) {
    visibility_rule = rule;
    const Tglobale* g = globale_if_any();
    visible = rule != 1 || (g && g->show_hidden_objects);
}

void objs_type::show_selected(bool on) {
    common.selected = on;
}

void objs_type::remember_geometry() {
    last_left = left();
    last_top = top();
    last_width = width();
    last_height = height();
}

void objs_type::notice_change(const QRect& before) {
    // The change is measured from the geometry before this set, not from the last one
    // noticed: the page resize moves objects directly, and its moves must not be passed
    // on again at the next edit.
    const int dleft = left() - before.x(), dtop = top() - before.y();
    const int dwidth = width() - before.width(), dheight = height() - before.height();
    remember_geometry();
    if ((dleft | dtop | dwidth | dheight) == 0 || propagation_suspended() || following_)
        return;
    const cl_job* job = current_job();
    if (!job || job->current_page_index == 0)
        return;
    const int position = objects_manager().index_of_record(this);
    if (position == 0)
        return;
    // A chain of links that comes back to this object stops here instead of looping.
    following_ = true;
    try {
        objects_manager().propagate_change(position, dheight, dtop, dleft, dwidth);
    } catch (...) {
        following_ = false;
        throw;
    }
    following_ = false;
}

label_obj& objs_type::label() {
    return part_of<label_obj>(this);
}
const label_obj& objs_type::label() const {
    return part_of<const label_obj>(this);
}
bmp_obj& objs_type::bitmap() {
    return part_of<bmp_obj>(this);
}
const bmp_obj& objs_type::bitmap() const {
    return part_of<const bmp_obj>(this);
}
graphic_obj& objs_type::graphic() {
    return part_of<graphic_obj>(this);
}
const graphic_obj& objs_type::graphic() const {
    return part_of<const graphic_obj>(this);
}
label_obj* objs_type::as_label() {
    return dynamic_cast<label_obj*>(this);
}
bmp_obj* objs_type::as_bitmap() {
    return dynamic_cast<bmp_obj*>(this);
}
graphic_obj* objs_type::as_graphic() {
    return dynamic_cast<graphic_obj*>(this);
}

bool objs_type::print(print_request& request) {
    request.bottom = 0;
    bool& printing = request.printing_flag ? *request.printing_flag : g_printing_outside_jobs;
    if (hidden || printing)
        return true;
    struct guard {
        bool& flag;
        explicit guard(bool& f) : flag(f) { flag = true; }
        ~guard() { flag = false; }
    } printing_now(printing);
    return print_object(request);
}

} // namespace morv
