#pragma once
// Printing a label-sheet report from the global context: the installation's printed-label
// counter read from MORVANE.INI, the label run window, the counter written back.

#include "model/job_print_state.h"

namespace morv {

struct print_context;

// The job's print status afterwards: done when the window was shown, failed when no
// window answers (a host without windows prints labels with print_label_batch).
print_status start_label_printing(const print_context& context, bool without_selection);

// The counter "etichette stampate" of section "MORVANE" (0 when missing).
int printed_label_counter();
// Writes it back; a file that cannot be written is reported and the print stands.
void store_printed_label_counter(int printed);

} // namespace morv
