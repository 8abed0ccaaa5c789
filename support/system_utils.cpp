/*
 * Forwards beeps and key queries to the object ui() returns, asking it anew on each call.
 */
#include "system_utils.h"

#include "interaction.h"

#include <algorithm>

namespace morv {

void beep(int count) {
    for (int i = 0; i < std::max(count, 1); ++i)
        ui().beep();
}

bool shift_held() {
    return ui().keyboard().shift;
}
bool ctrl_held() {
    return ui().keyboard().ctrl;
}
bool alt_held() {
    return ui().keyboard().alt;
}
bool left_button_held() {
    return ui().keyboard().left_button;
}

bool ctrl_or_shift_held() {
    // One snapshot serves both tests, so ctrl and shift belong to the same moment.
    const KeyState keys = ui().keyboard();
    return keys.ctrl || keys.shift;
}

} // namespace morv
