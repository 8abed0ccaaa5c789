/*
 * Runs one print of a report from pagination to printing or preview, then puts the report's
 * printer back if the print changed it. The outcome is passed through the job's print status,
 * which is set to requested first and returned at the end.
 */
#include "open_print_window.h"

#include "print_context.h"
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
    // Declared after the run it refers to, so it is destroyed first and close() still finds a live
    // run.
    explicit run_closed_at_end(report_print_run& run) : run_(run) {}
    ~run_closed_at_end() { run_.close(); }
    run_closed_at_end(const run_closed_at_end&) = delete;
    run_closed_at_end& operator=(const run_closed_at_end&) = delete;

private:
    report_print_run& run_;
};

void paginate_and_print(const print_context& context, print_window_mode mode) {
    report_print_run run(context);
    const run_closed_at_end closing(run);
    run.mode = mode;
    // When pagination gives false, nothing is printed or previewed, and the status is not moved on
    // to ready.
    if (run.paginate(true)) {
        context.job.print.status = print_status::ready;
        if (mode != print_window_mode::preview)
            run.print();
        // A preview, or a print whose dialog asked for the preview.
        if (run.mode == print_window_mode::preview) {
            preview_request preview(context.g, run);
            ui().ask(preview);
        }
    }
}

} // namespace

print_status open_print_window(const print_context& context, print_window_mode mode) {
    Tglobale& g = context.g;
    const current_report_scope scope(g);
    context.job.print.status = print_status::requested;
    // Both names are noted before the print, because its dialog can change the printer in use as
    // well as the one named in the report.
    const QString printer_before = context.printer.printer_name();
    const QString report_printer = g.printer_main;
    paginate_and_print(context, mode);
    // Either difference is enough to select again; when both names are unchanged the printer is
    // left alone.
    if (context.printer.printer_name() != printer_before || g.printer_main != report_printer) {
        g.printer_main = report_printer;
        g.select_report_printer(report_printer);
    }
    return context.job.print.status;
}

print_status open_print_window(Tglobale& g, int mode) {
    return open_print_window(print_context_of(g), print_window_mode_of_code(mode));
}

} // namespace morv
