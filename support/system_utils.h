#pragma once
// System utilities: the beep and the keyboard and mouse state, read through the
// interaction seam so that tests can hold keys. The other utilities have their own
// headers, included here for callers that want them all.

#include "clipboard_files.h"
#include "hourglass.h"
#include "path_lookup.h"
#include "temporary_files.h"

namespace morv {

// The default system beep, count times (at least once).
void beep(int count = 1);

bool shift_held();
bool ctrl_held();
bool alt_held();
bool ctrl_or_shift_held();
bool left_button_held();

} // namespace morv
