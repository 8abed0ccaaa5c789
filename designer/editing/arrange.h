#pragma once
// Arranging the selected objects of the current logical page: aligning their edges,
// giving them one size, spacing them evenly, and moving them to the front or the back.

namespace morv {

enum class align_op {
    bottoms = 1, // every top becomes the lowest bottom minus the object's height
    tops = 2,    // every top becomes the smallest top
    lefts = 3,   // every left becomes the smallest left
    rights = 4,  // every left becomes the largest right minus the object's width
};

// Beeps and changes nothing with no selection.
void align_selection(align_op op);

enum class size_op { width, height, both };
// The other selected objects take the size of the first selected one (texts stop sizing
// themselves). Needs two objects, else beeps.
void same_size(size_op op);

enum class spacing_op { horizontal, vertical };
// The outermost objects stay; the ones between are placed so that the gaps between
// neighbours are equal. Needs three objects, else beeps.
void space_evenly(spacing_op op);

// Front and back are the ends of the page's list: later objects are drawn and printed
// over earlier ones. The selected objects keep their order among themselves.
void bring_to_front();
void send_to_back();

} // namespace morv
