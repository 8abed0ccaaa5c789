#pragma once
// TObjects, the one objects manager of the process: creates, finds, names, selects,
// renumbers and deletes the objects of the logical pages. Unless a page is given, every
// operation acts on the current logical page of the current job.

#include "object_kinds.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace morv {

class cl_logical_page;
class label_obj;
class objs_type;

class TObjects {
public:
    static constexpr int max_objects = 300;

    // Formula evaluations in progress (the formula engine stops runaway recursion with it).
    int nesting_depth = 0;
    // Spreads the default positions of new objects; reset when a report is loaded.
    int creation_counter = 0;

    // Names and tags.
    QString unique_name(const QString& base, bool only_if_taken) const;
    std::int32_t new_tag() const;
    int index_of_tag(std::int32_t tag) const;
    int index_of_record(const objs_type* record) const;
    int index_of_record(const objs_type* record, const cl_logical_page& page) const;

    // Finds by name (ignoring case) among the kinds of the set (any kind when empty),
    // sections in order, objects in list order; with all_pages the current page first, then
    // the other pages in use. found_page receives the page number when not null.
    objs_type* find_by_name(const QString& name, kind_set kinds = any_kind, bool all_pages = false,
                            int* found_page = nullptr) const;
    objs_type* find_by_name_in(const cl_logical_page& page, const QString& name,
                               kind_set kinds) const;
    // The first variable (kind 2) whose column text equals the name, ignoring case.
    objs_type* find_variable_by_column(const QString& column) const;

    // A new record of a kind, not yet on any page. With the designer's defaults it gets
    // its unique name, font, hint and default position.
    std::unique_ptr<objs_type> create_record(int kind, int section, bool designer_defaults);
    // Creates an object at the end of the list; 0 (after a notice) when the list is full.
    int create(int kind, int section, int left = 0, int top = 0);
    // Deletes the object at a list position.
    void delete_object(int position, bool redraw, bool reselect);

    // Lower-cased names, in list order, of the objects of the kind set in section s (with
    // up_to, in sections 1..s) of a logical page (0 = the current one).
    void names_of_objects(QStringList& names, kind_set kinds, bool up_to, int section,
                          int page = 0) const;

    // After a report was read: creation counter 0 and links to missing objects cleared.
    void reset_after_load();
    // Clears the links that name objects absent from a page.
    void clear_dangling_links(cl_logical_page& page) const;

    // Moves objects inside their section (section 0: every object).
    void fit_objects_into_section(int section);
    void fit_into_section(objs_type& object) const;

    // Selection (position 0 = every object).
    void select(int position, bool state, bool keep_others);
    void deselect_all() { select(0, false, false); }
    void toggle_selection(int position, bool keep_others);
    QString selected_positions_text(bool deselect);
    void restore_selection(const QString& text);

    // True when an object with this visibility rule must be hidden on physical page p.
    bool visibility_hides(int rule, int physical_page, bool printing, int record_first_page,
                          int record_last_page, int section) const;

    // The next or previous position from start, cycling; 0 when none qualifies.
    int next_object(int start, bool forward, bool skip_hidden) const;

    // Tells the other unselected objects that the object at a position changed.
    void propagate_change(int position, int dheight, int dtop, int dleft, int dwidth);

    // The object under a point of a section (design pixels of the section), or null.
    objs_type* hit_test(kind_set kinds, int section, bool prefer_smallest, QPoint point) const;

    // Renames an object and every reference to its old name on the logical page.
    void rename(objs_type& object, const QString& new_name);
    // The editing dialog's name rules; the message to show, empty when the name is good.
    QString name_problem(const objs_type& object, const QString& name) const;

    // Print-if condition: true when the object prints (a failure is shown, then false).
    bool print_if(const objs_type& object) const;
    // Check mode for the dialogs: trims the condition; false after showing the failure.
    bool check_print_if(QString& condition) const;
    // Ask-if condition of a runtime question.
    bool ask_if(const label_obj& object) const;

    // Tests and corrects the objects of a logical page after it was read; each corrected
    // object keeps its name and records why it was touched.
    void correct_after_load(int page);
    // One line per object corrected when the report was read, over the pages in use:
    // page, section, type name, name and the reasons.
    QStringList load_correction_lines() const;

    // Design pixels of a section's panel of the current page.
    int section_panel_width() const;
    int section_panel_height(int section) const;
};

// The process-wide manager.
TObjects& objects_manager();

// The record at a position of a page, null when the entry is empty or not a record.
objs_type* record_at(const cl_logical_page& page, int position);
// The same on the current logical page.
objs_type* record_at(int position);

// "MORVANE" or the report's title: the caption of the objects' notices.
QString application_title();

// Marks the open report as modified (when a report is open).
void mark_report_modified();

} // namespace morv
