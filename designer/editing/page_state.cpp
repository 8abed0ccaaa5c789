#include "page_state.h"

#include "record_bytes.h"

#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include "model/jobs.h"

namespace morv {

void show_selection_state(objs_type& object, bool selected) {
    if (object.selected() == selected)
        return;
    if (label_obj* text = object.as_label()) {
        std::swap(text->background_colour, text->shown_font_colour);
        text->transparent = !selected;
    }
    object.common.selected = selected;
}

page_state capture_page(int p) {
    cl_logical_page& page = logical_page(p);
    page_state state;
    state.page = p;
    state.current_section = page.current_section;
    state.objects.reserve(page.object_count);
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o)
            continue;
        object_state s;
        s.selected = page.selected(i);
        // The record is written as the unselected object stores itself.
        const bool shown_selected = o->selected();
        show_selection_state(*o, false);
        s.record = record_bytes(*o);
        show_selection_state(*o, shown_selected);
        s.section = o->section;
        s.tag = o->tag;
        s.visible = o->visible;
        s.show_hint = o->show_hint;
        s.hint = o->hint;
        s.load_corrections = o->load_corrections;
        s.geometry = o->geometry;
        if (const label_obj* text = o->as_label())
            s.example_value = text->example_value;
        state.objects.push_back(std::move(s));
    }
    return state;
}

void restore_page(const page_state& state) {
    cl_logical_page& page = logical_page(state.page);
    // Read everything first: a record that fails leaves the page as it is.
    std::vector<std::unique_ptr<objs_type>> rebuilt;
    rebuilt.reserve(state.objects.size());
    for (const object_state& s : state.objects) {
        std::unique_ptr<objs_type> o = object_from_bytes(s.record, s.section);
        o->tag = s.tag;
        o->visible = s.visible;
        o->show_hint = s.show_hint;
        o->hint = s.hint;
        o->load_corrections = s.load_corrections;
        o->geometry = s.geometry;
        if (label_obj* text = o->as_label())
            text->example_value = s.example_value;
        o->remember_geometry();
        rebuilt.push_back(std::move(o));
    }
    while (page.object_count > 0)
        page.delete_object(page.object_count);
    for (std::size_t i = 0; i < rebuilt.size(); ++i) {
        const bool selected = state.objects[i].selected;
        objs_type& o = *rebuilt[i];
        show_selection_state(o, selected);
        const int position = page.append_object(std::move(rebuilt[i]));
        page.set_selected(position, selected);
    }
    page.current_section = state.current_section;
}

} // namespace morv
