#pragma once
// Page composition: places the pending snapshots of a logical page on physical pages,
// section by section, with growth, split, move, keep-together and continuation rules.

#include "print_section.h"

#include <functional>

class QPainter;

namespace morv {

class cl_job;
class cl_logical_page;
class cl_section_print_objects;
class cl_sezione;
class objs_type;

// Clears and rebuilds the print table of a section: its objects (except those always
// hidden) and its child section, sorted.
void prepare_print_table(cl_logical_page& page, cl_sezione& section);

class page_composer {
public:
    page_composer(cl_job& job, cl_logical_page& page, int logical_page_index, snapshot_list& list);

    // Canvas text is measured on (null: a canvas at the printer's density).
    QPainter* printer_canvas = nullptr;
    // Polled before each entry; true stops the print.
    std::function<bool()> cancel;
    // The section's record script (index generation); runs while the page is known.
    std::function<void(cl_sezione&)> record_script;

    // Pending split level and continuation level (section numbers, 0 = none).
    int split_level = 0;
    int continuation_level = 0;

    // Places the main section with the head of the list on this page (the driver's call).
    void compose(cl_print_page& page, int first_physical_page);

    // The recursive place operation; true when the snapshot and its children are complete
    // on this page.
    bool place(int s, snapshot_list::iterator p, cl_print_page& page, bool must_place,
               bool keep_together, double& used, double available, double top_y);

private:
    struct placing;
    // What an entry of the print table made of the section's placing.
    enum class entry_outcome {
        next,     // go on with the next entry
        stop,     // the section ends on this page (split or continued)
        withdrawn // the section does not fit: its copy is taken off the page
    };
    // The steps of place.
    void begin_section(placing& f);
    entry_outcome place_children(placing& f, int entry_index, int child_section);
    bool place_child(placing& f, int entry_index, const cl_sezione& child,
                     snapshot_list::iterator record, int handled, double& used_child);
    entry_outcome child_left_over(placing& f, snapshot_list::iterator record);
    void set_child_growth(placing& f, int entry_index, const cl_sezione& child, int handled);
    entry_outcome place_entry_object(placing& f, int entry_index, int object_index);
    void split_record(placing& f, int entry_index, objs_type& object);
    void finish_section(placing& f);
    void withdraw_copy(placing& f);

    bool place_object(cl_section_print_objects& table, int i, objs_type& object,
                      const cl_print_section& p, double available, bool must_place,
                      double& largest_bottom);
    [[noreturn]] void main_section_overflow(const objs_type& object) const;
    void check_cancel() const;
    bool pending() const { return split_level != 0 || continuation_level != 0; }
    // The element after p's descendants (snapshots of deeper sections).
    snapshot_list::iterator after_descendants(snapshot_list::iterator p) const;

    cl_job& job_;
    cl_logical_page& page_;
    int logical_index_;
    snapshot_list& list_;
    int first_physical_page_ = 1;
};

} // namespace morv
