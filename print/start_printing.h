#pragma once
// Starting a print from the global context: the report's printer, its database, and for a
// "Report" the print window in a mode (the preview, a print with the dialog, a print at
// once), for an "Etichetta" the label run window. Returns the job's print status (none
// when nothing was started).

#include "model/job_print_state.h"

namespace morv {

class Tglobale;
struct print_context;

print_status start_printing(const print_context& context, bool without_selection,
                            print_window_mode mode);
// The same for a global context's own job (g null: the current global context), the mode
// numbered as hosts give it.
print_status start_printing(Tglobale* g, bool without_selection, int mode);

} // namespace morv
