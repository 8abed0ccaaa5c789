/*
 * Wraps two window requests in plain calls; zero or negative counts read as cancelled.
 */
#include "label_ports.h"

namespace morv {

bool show_label_preview() {
    label_preview_request request;
    return ui().ask(request);
}

int ask_print_count() {
    print_count_request request;
    if (!ui().ask(request))
        return 0;
    return request.count > 0 ? request.count : 0;
}

} // namespace morv
