#pragma once
// A print of the report of the global context in a mode: paginates, prints (modes 1 and 2)
// and shows the preview (mode 0, or a print whose dialog asked for it) through the
// preview's port. No window is built here: a host without windows prints in mode 2.

#include "model/job_print_state.h"

namespace morv {

class Tglobale;
struct print_context;

// Sets the job status to requested, paginates, prints or previews, closes the run. Returns
// the job's print status.
print_status open_print_window(const print_context& context, print_window_mode mode);
// The same for a global context's own job, the mode numbered as hosts give it.
print_status open_print_window(Tglobale& g, int mode);

} // namespace morv
