#pragma once
// Open and print: the runs of the open-print-close cycle, the host's callbacks between
// open and print, and the print of an open job.

#include "runtime_job.h"

#include <functional>

namespace morv::rt {

// A host's callback bound to its calling form; false cancels the print.
using job_callback = std::function<bool(int job)>;

// The process-wide callback called for every job after the job's own (empty: none).
void set_universal_callback(job_callback callback);

// Runs the cycle max(1, runs) times (mode 2 when more than once); true when the last print
// was done. `description` is shown with the run number in the progress window.
bool open_and_print(const open_request& request, const QString& description,
                    const job_callback& callback, int mode, int runs);

// Prints an open job in a mode (0 preview, 1 dialog, 2 at once): true when its print
// status is "done" afterwards. A failure leaves its reason as the job's last error.
bool print_job(int job, int mode);

} // namespace morv::rt
