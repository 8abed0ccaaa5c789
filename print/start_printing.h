#pragma once
// Starting a print from the global context ("Report" mode): the report's printer, its
// database, and the print window in a mode (0 preview, 1 print with the dialog, 2 print
// at once). Returns the job's print status (none when nothing was started).

#include "model/job_print_state.h"

namespace morv {

class Tglobale;
struct print_context;

print_status start_printing(const print_context& context, bool without_selection, int mode);
// The same for the current job of the job table on the process-wide printer (g null: the
// global context).
print_status start_printing(Tglobale* g, bool without_selection, int mode);

} // namespace morv
