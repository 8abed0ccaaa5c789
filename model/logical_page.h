#pragma once
// A logical page of the current job: its print profiles, sections, objects and the
// print state of its last run.

#include "one_based.h"
#include "page_object.h"
#include "print_profile.h"
#include "sezione.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace morv {

class cl_logical_page {
public:
    static constexpr int max_sections = 4;
    static constexpr int max_objects = 300;
    static constexpr int max_physical_pages = 1024;

    cl_logical_page();
    ~cl_logical_page();
    cl_logical_page(const cl_logical_page&) = delete;
    cl_logical_page& operator=(const cl_logical_page&) = delete;

    // Print profiles, never empty; the current one is always in the list.
    const std::vector<std::unique_ptr<cl_print_profile>>& profiles() const { return profiles_; }
    cl_print_profile& current_profile() { return *current_profile_; }
    const cl_print_profile& current_profile() const { return *current_profile_; }
    cl_print_profile* find_profile(const QString& name) const;
    cl_print_profile* select_profile(const QString& name);
    // Appends a copy of `from` (default: the current profile) under a new name. When the
    // name exists, reports "Errore durante la creazione del nuovo profilo" and returns null.
    cl_print_profile* add_profile(const QString& name, const cl_print_profile* from = nullptr);
    // The only profile of a page is kept; deleting the current one makes the head current.
    bool delete_profile(const QString& name);
    QStringList profile_names() const;

    bool landscape = false;
    double page_width = 19.5;

    // Sections 1..4; section 1 exists from start-up to shut-down.
    cl_sezione* section(int i) const { return sections_[i].get(); }
    // Section i, or null when i is not a section number.
    cl_sezione* section_or_null(int i) const;
    void set_section(int i, std::unique_ptr<cl_sezione> section);
    std::unique_ptr<cl_sezione> take_section(int i);
    int section_count = 1;
    int current_section = 1;

    // The page height is the height of section 1; setting it moves its group height too.
    double page_height() const;
    void set_page_height(double cm);

    // Section tree queries.
    bool fits_in_parent(int i) const;
    bool children_fit(int i) const;
    int first_child(int i) const;
    bool is_child(int parent, int i) const;
    bool is_descendant(int i, int ancestor) const;

    // Object table in creation order.
    page_object* object(int i) const { return objects_[i].get(); }
    void set_object(int i, std::unique_ptr<page_object> object);
    std::unique_ptr<page_object> take_object(int i);
    // Appends an object; fails with the object limit.
    int append_object(std::unique_ptr<page_object> object);
    // Removes entry i and closes the gap.
    void delete_object(int i);
    int object_count = 0;

    bool selected(int i) const { return selection_[i] != 0; }
    void set_selected(int i, bool on);
    int selected_count() const;
    // Table index of the n-th selected object (n = 0 counts as 1), 0 when fewer are selected.
    int nth_selected(int n) const;

    // Print state of the last run.
    int physical_page_count = 0;
    void reset_print_state();
    void mark_record_start(int physical_page, int first_physical_page);
    void mark_record_end(int physical_page, int first_physical_page);
    bool record_start(int r) const { return record_start_[r] != 0; }
    bool record_end(int r) const { return record_end_[r] != 0; }
    int last_record_start_at_or_before(int r) const;
    int first_record_end_from(int r) const;

private:
    std::vector<std::unique_ptr<cl_print_profile>> profiles_;
    cl_print_profile* current_profile_ = nullptr;
    one_based<std::unique_ptr<cl_sezione>, max_sections> sections_;
    one_based<std::unique_ptr<page_object>, max_objects> objects_;
    one_based<unsigned char, max_objects> selection_;
    one_based<unsigned char, max_physical_pages> record_start_;
    one_based<unsigned char, max_physical_pages> record_end_;
};

// Exchanges two values when the logical page is landscape.
template <class T>
void swap_if_landscape(T& a, T& b, const cl_logical_page& page) {
    if (page.landscape)
        std::swap(a, b);
}

} // namespace morv
