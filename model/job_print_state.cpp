#include "job_print_state.h"

namespace morv {

int print_status_code(print_status status) {
    return int(status);
}

print_status print_status_of_code(int code) {
    return code >= int(print_status::requested) && code <= int(print_status::done)
               ? print_status(code)
               : print_status::none;
}

} // namespace morv
