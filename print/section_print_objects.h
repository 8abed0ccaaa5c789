#pragma once
// A section's print table: its objects and its child section ordered from top to bottom,
// with how much each entry grew on each physical page.

#include "model/section_part.h"

#include <array>
#include <map>
#include <memory>

namespace morv {

class cl_logical_page;

// Centimetres and the preview pixels composition measures in (design density, zoom).
int cm_to_preview_px(double cm);
double preview_px_to_cm(double px);

class cl_section_print_objects : public section_part {
public:
    static constexpr int max_entries = 300;
    static constexpr int max_pages = 1024;

    explicit cl_section_print_objects(int section_number) : section(section_number) {}

    int count = 0;
    // A positive value is an object number; zero or -n stands for child section n.
    std::array<int, max_entries> entry{};
    // Preview pixels: an object's top edge, or the child's relative top.
    std::array<int, max_entries> top{};
    // An object's top plus height; 0 for a child section.
    std::array<int, max_entries> bottom{};
    bool sorted = false;
    int section = 0;

    void clear();
    void add_object(int object, int top_px, int height_px);
    void add_child(int child, int top_px);
    // Ascending by top edge, frames and lines after every other entry. The page tells the
    // kinds of the objects.
    void sort(const cl_logical_page& page);

    // 1-based entries. Growth acts on the array of the given physical page.
    double growth_above(int page, int position_px) const;
    double growth_of_entry(int page, int i) const;
    double growth_within(int page, int i, int height_px) const;
    double entry_growth(int page, int i) const;
    void set_growth(int page, int i, double cm);

    static bool is_child(int value) { return value <= 0; }
    static int child_of(int value) { return -value; }

private:
    using growth_array = std::array<double, max_entries>;
    // Allocated for the page being composed; the arrays of earlier pages are let go.
    std::map<int, std::unique_ptr<growth_array>> growth_;
    const growth_array* growth(int page) const;
    growth_array& growth_for(int page);
};

// The section's print table, made when missing.
class cl_sezione;
cl_section_print_objects& print_table(cl_sezione& section);

} // namespace morv
