#pragma once
// The hourglass stack: nested busy sections show the wait cursor, and closing one puts
// back the cursor that was shown before it (the first 12 levels remember theirs).

#include "interaction.h"

namespace morv {

inline constexpr int hourglass_slots = 12;

// on: shows the hourglass (with only_if_idle, not when a busy section is already open);
// off: restores the previous cursor. Returns whether an "on" opened a busy section.
bool wait_cursor(bool on, bool only_if_idle = false);
// Open busy sections.
int wait_cursor_depth();

// A busy section for a scope, closed on every path (exceptions included).
class WaitCursor {
public:
    explicit WaitCursor(bool only_if_idle = false) : opened_(wait_cursor(true, only_if_idle)) {}
    ~WaitCursor() {
        if (opened_)
            wait_cursor(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool opened_;
};

} // namespace morv
