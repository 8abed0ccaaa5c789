/*
 * Counts nested busy sections in one process-wide state and remembers the cursors they replaced,
 * so sections must close in the reverse order of opening.
 */
#include "hourglass.h"

#include <array>

namespace morv {

namespace {

struct HourglassState {
    int depth = 0;
    std::array<Cursor, hourglass_slots + 1> saved{}; // slots 1..12
};

HourglassState& state() {
    static HourglassState s;
    return s;
}

} // namespace

bool wait_cursor(bool on, bool only_if_idle) {
    auto& s = state();
    if (on) {
        if (only_if_idle && s.depth > 0)
            return false;
        ++s.depth;
        const Cursor before = ui().cursor();
        ui().set_cursor(Cursor::wait);
        // Level 13 and deeper are counted but not stored, so that opens and closes still pair up.
        if (s.depth <= hourglass_slots)
            s.saved[std::size_t(s.depth)] = before;
        return true;
    }
    if (s.depth <= 1 || s.depth > hourglass_slots) {
        // Beyond the table nothing was remembered: the arrow is the only safe guess.
        ui().set_cursor(Cursor::arrow);
    } else {
        ui().set_cursor(s.saved[std::size_t(s.depth)]);
    }
    // An extra close leaves the count at 0.
    if (s.depth > 0)
        --s.depth;
    return false;
}

int wait_cursor_depth() {
    return state().depth;
}

} // namespace morv
