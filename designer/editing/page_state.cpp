/*
 * Captures a page's objects as records plus the fields the records lack, and rebuilds the page
 * from such a capture. The page's own selection flag and the object's displayed selection are
 * separate, and both are put back. Restoring may replace objects, so a pointer held from before it
 * is good only if that object matched its saved state in full.
 */
#include "page_state.h"

#include "record_bytes.h"

#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include "model/jobs.h"

#include <map>

namespace morv {

// Returning early when nothing changes matters: a second swap of the colours would undo the first.
void show_selection_state(objs_type& object, bool selected) {
    if (object.selected() == selected)
        return;
    if (label_obj* text = object.as_label()) {
        std::swap(text->background_colour, text->shown_font_colour);
        text->transparent = !selected;
    }
    object.common.selected = selected;
}

namespace {

// Changes the object's display for the time of writing and then puts it back, which is why it
// takes a non-const reference.
object_state state_of(objs_type& o, bool selected) {
    object_state s;
    s.selected = selected;
    // The record is written as the unselected object stores itself.
    const bool shown_selected = o.selected();
    show_selection_state(o, false);
    try {
        s.record = record_bytes(o);
    } catch (...) {
        show_selection_state(o, shown_selected);
        throw;
    }
    show_selection_state(o, shown_selected);
    s.section = o.section;
    s.tag = o.tag;
    s.visible = o.visible;
    s.show_hint = o.show_hint;
    s.hint = o.hint;
    s.load_corrections = o.load_corrections;
    s.geometry = o.geometry;
    if (const label_obj* text = o.as_label())
        s.example_value = text->example_value;
    return s;
}

std::unique_ptr<objs_type> rebuild(const object_state& s) {
    std::unique_ptr<objs_type> o = object_from_bytes(s.record, s.section);
    o->tag = s.tag;
    o->visible = s.visible;
    o->show_hint = s.show_hint;
    o->hint = s.hint;
    o->load_corrections = s.load_corrections;
    // Set after reading, so that the saved height replaces the one derived from the font.
    o->geometry = s.geometry;
    if (label_obj* text = o->as_label())
        text->example_value = s.example_value;
    o->remember_geometry();
    // Comes last, since the record describes the unselected object and the colours must be swapped
    // once at most.
    show_selection_state(*o, s.selected);
    return o;
}

} // namespace

page_state capture_page(int p) {
    cl_logical_page& page = logical_page(p);
    page_state state;
    state.page = p;
    state.current_section = page.current_section;
    state.objects.reserve(page.object_count);
    for (int i = 1; i <= page.object_count; ++i)
        if (objs_type* o = record_at(page, i))
            state.objects.push_back(state_of(*o, page.selected(i)));
    return state;
}

void restore_page(const page_state& state) {
    cl_logical_page& page = logical_page(state.page);
    // An object the edit did not touch stays the same object (whoever holds it keeps it);
    // the others are read back from their records. Everything is read before the page
    // changes, so that a record that fails leaves the page as it is.
    std::map<std::int32_t, int> by_tag;
    for (int i = 1; i <= page.object_count; ++i)
        if (objs_type* o = record_at(page, i))
            by_tag.emplace(o->tag, i);
    std::vector<int> reused(state.objects.size(), 0);
    std::vector<std::unique_ptr<objs_type>> rebuilt(state.objects.size());
    for (std::size_t k = 0; k < state.objects.size(); ++k) {
        const object_state& s = state.objects[k];
        const auto it = by_tag.find(s.tag);
        // The comparison covers every field, so an object that differs just in its selection is
        // rebuilt too.
        if (it != by_tag.end() &&
            state_of(*record_at(page, it->second), page.selected(it->second)) == s) {
            reused[k] = it->second;
            // Erased so that one object cannot fill two places in the new list.
            by_tag.erase(it);
        } else {
            rebuilt[k] = rebuild(s);
        }
    }
    // Empties the table, then fills it in the state's order. For tags 7, 8, 9 and a state holding
    // unchanged 9 and 7, reused is 3, 1; the object with tag 8 stays in old and is destroyed on
    // return.
    std::vector<std::unique_ptr<page_object>> old(page.object_count + 1);
    for (int i = 1; i <= page.object_count; ++i) {
        old[i] = page.take_object(i);
        page.set_selected(i, false);
    }
    page.object_count = 0;
    for (std::size_t k = 0; k < state.objects.size(); ++k) {
        std::unique_ptr<page_object> o = reused[k]
                                             ? std::move(old[reused[k]])
                                             : std::unique_ptr<page_object>(std::move(rebuilt[k]));
        const int position = page.append_object(std::move(o));
        page.set_selected(position, state.objects[k].selected);
    }
    page.current_section = state.current_section;
}

} // namespace morv
