#pragma once
// The objects of a logical page as they stand at one moment: every record with what the
// file does not keep of it (tag, selection, display state), in list order. An edit keeps
// the state before and after itself; putting a state back rebuilds the page's table
// exactly, so that undoing an edit gives the same model as before it.

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace morv {

class objs_type;

struct object_state {
    QByteArray record;
    int section = 1;
    std::int32_t tag = 0;
    bool selected = false;
    bool visible = true;
    bool show_hint = true;
    QString hint;
    QStringList load_corrections;
    // What the record derives on reading rather than stores: the height of a text follows
    // its font, and a fixed text keeps no example value.
    QRect geometry;
    QString example_value;

    bool operator==(const object_state&) const = default;
};

struct page_state {
    int page = 0;
    int current_section = 1;
    std::vector<object_state> objects;

    bool operator==(const page_state&) const = default;
};

// The state of logical page p of the current job.
page_state capture_page(int p);
// Rebuilds page state.page from the state.
void restore_page(const page_state& state);

// The designer's display of a selection, without the checks that selecting by hand makes:
// a text swaps its background and font colours, every kind marks itself selected.
void show_selection_state(objs_type& object, bool selected);

} // namespace morv
