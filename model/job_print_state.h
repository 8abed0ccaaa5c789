#pragma once
// What a job keeps of its prints: the print status, the run memory and the re-entry flag
// of the object print operation. Each job has its own, so that two jobs in one process
// never see each other's.

#include <functional>
#include <unordered_map>

namespace morv {

// The job print status. The runtime library and the command line speak its numbers.
enum class print_status {
    none = 0, // nothing was asked of this job yet
    requested = 1,
    ready = 2, // the print window is ready
    printing = 3,
    failed = 4,
    cancelled = 5, // by the user
    done = 6,
};
// The status as the runtime library and the command line give it, and back (an unknown
// number reads as none).
int print_status_code(print_status status);
print_status print_status_of_code(int code);

// The mode a print window opens in: the preview (the window is shown), a print with the
// print dialog, or a repeated print without it. Hosts and the command line number them
// 0, 1 and 2.
enum class print_window_mode {
    preview = 0,
    with_dialog = 1,
    without_dialog = 2,
};
int print_window_mode_code(print_window_mode mode);
// Any number but 0 and 2 prints with the dialog.
print_window_mode print_window_mode_of_code(int code);

// Kept between the prints of one job: the run counter, the last range and copies.
struct print_run_memory {
    int run = 0;
    int first_page = 1;
    int last_page = 1;
    int copies = 0;
};

// Runs the report's opening (pre) or closing scripts for a print.
using report_scripts_runner = std::function<void(bool pre)>;

struct job_print_state {
    print_status status = print_status::none;
    print_run_memory run_memory;
    // True while one of this job's objects prints: an object printed from inside another's
    // print routine (a formula that draws) answers at once.
    bool object_printing = false;
    // The scripts a print of this job runs; empty runs the report's own (the data layer's).
    report_scripts_runner scripts;
    // The running totals of the logical page whose records are being read, by object.
    std::unordered_map<const void*, double> running_totals;
};

} // namespace morv
