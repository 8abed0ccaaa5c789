#include "open_print_window.h"

#include "print_ports.h"
#include "print_run.h"
#include "printer.h"

#include "model/globale.h"
#include "model/jobs.h"

namespace morv {

namespace {

// The run ends with its pages closed, however the print ended.
class run_closed_at_end {
public:
    explicit run_closed_at_end(report_print_run& run) : run_(run) {}
    ~run_closed_at_end() { run_.close(); }
    run_closed_at_end(const run_closed_at_end&) = delete;
    run_closed_at_end& operator=(const run_closed_at_end&) = delete;

private:
    report_print_run& run_;
};

void paginate_and_print(Tglobale& g, int mode, int job) {
    report_print_run run(g, job);
    const run_closed_at_end closing(run);
    run.mode = mode;
    if (run.paginate(true)) {
        set_job_print_status(job, print_status::ready);
        if (mode != 0)
            run.print();
        // A preview, or a print whose dialog asked for the preview.
        if (run.mode == 0) {
            preview_request preview(g, run);
            ui().ask(preview);
        }
    }
}

} // namespace

int open_print_window(Tglobale& g, int mode) {
    const int job = jobs().current_index;
    set_job_print_status(job, print_status::requested);
    const QString printer_before = Printer().printer_name();
    const QString report_printer = g.printer_main;
    paginate_and_print(g, mode, job);
    if (Printer().printer_name() != printer_before || g.printer_main != report_printer) {
        g.printer_main = report_printer;
        g.select_report_printer(report_printer);
    }
    return job_print_status(job);
}

} // namespace morv
