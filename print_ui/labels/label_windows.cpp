/*
 * Registers the three windows by request type; a label request raised before this call does not
 * find them.
 */
#include "label_windows.h"

#include "dlg_print_num.h"
#include "label_preview_window.h"
#include "running_window.h"

#include "print/labels/label_ports.h"

namespace morv {

void install_label_windows() {
    install_window<label_run_request>(show_label_run);
    install_window<label_preview_request>(show_label_preview_window);
    install_window<print_count_request>(show_print_count);
}

} // namespace morv
