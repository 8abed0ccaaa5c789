/*
 * Converts the print enums to plain numbers and back, so that a number outside the enum still
 * gives a valid value.
 */
#include "job_print_state.h"

namespace morv {

int print_status_code(print_status status) {
    return int(status);
}

// The range test relies on the enumerators being contiguous: 6 gives done, while 7 and -1 give
// none.
print_status print_status_of_code(int code) {
    return code >= int(print_status::requested) && code <= int(print_status::done)
               ? print_status(code)
               : print_status::none;
}

int print_window_mode_code(print_window_mode mode) {
    return int(mode);
}

print_window_mode print_window_mode_of_code(int code) {
    for (const print_window_mode mode : {print_window_mode::preview, print_window_mode::without_dialog})
        if (code == int(mode))
            return mode;
    return print_window_mode::with_dialog;
}

} // namespace morv
