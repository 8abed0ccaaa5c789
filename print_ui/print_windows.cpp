/*
 * Binds each listed request type to the function that runs its dialog, then has the label windows
 * installed; a further request type needs its own line.
 */
#include "print_windows.h"

#include "print_dialog.h"
#include "print_window.h"
#include "printer_properties_dialog.h"

#include "labels/label_windows.h"
#include "outputs/mail_edit_dialog.h"

namespace morv {

void install_print_windows() {
    install_window<print_dialog_request>(show_print_dialog);
    install_window<printer_properties_request>(show_printer_properties);
    install_window<preview_request>(show_preview);
    install_window<mail_edit_request>(show_mail_edit);
    install_label_windows();
}

} // namespace morv
