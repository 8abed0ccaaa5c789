#pragma once
// Keeping the objects of a logical page inside their sections: after an object was
// created or moved, and after a section's or the page's size changed.

namespace morv {

class cl_logical_page;
class page_object;

// Moves an object up when its bottom lies below its section, down to 0 when it starts
// above it, and out of the border strips of the child sections' panels it straddles
// (frames and lines drawn around a child section stay).
void fit_into_section(const cl_logical_page& page, page_object& object);
// The same for every object of a section (0: every section).
void fit_objects_into_section(const cl_logical_page& page, int section);
// Moves every object whose right edge lies beyond the page width to the left until it
// meets that edge (never left of 0): the page narrowed under it.
void fit_objects_into_page_width(const cl_logical_page& page);

} // namespace morv
