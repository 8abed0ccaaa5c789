#pragma once
// Moving and resizing the selected objects with the arrow keys, one step at a time.

namespace morv {

enum class arrow { left, up, right, down };

// The step of one key press in design pixels: 1, or the grid step with Ctrl; in a
// text-only report one character column across and one text line down, tripled with Ctrl.
int keyboard_step(bool horizontal, bool ctrl);

// Moves (or with resize, resizes) every selected object of the current page by one step,
// each as far as its own room allows. False when nothing is selected.
bool keyboard_move(arrow key, bool resize, bool ctrl);

// Every text object of every section of the current page back on the text grid.
void snap_all_objects();

} // namespace morv
