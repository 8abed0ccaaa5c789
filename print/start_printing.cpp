/*
 * Runs one print from start to end: it picks the printer, opens the report's connection, hands
 * over to the print window or the label run, and closes the connection again. The order matters,
 * because a refused printer returns before any connection is made. The status comes from the
 * window or label run, and a failure while closing does not change it.
 */
#include "start_printing.h"

#include "open_print_window.h"
#include "print_context.h"
#include "print_run.h"
#include "report_connection.h"

#include "labels/label_start.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "objects/bmp_obj.h"
#include "objects/objects_manager.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

namespace morv {

namespace {

// The design pictures of dynamic images come back whatever happens.
class design_pictures_kept {
public:
    design_pictures_kept() { save_design_pictures(); }
    ~design_pictures_kept() {
        try {
            restore_design_pictures();
        } catch (...) {
            // A destructor must not throw while the print's own failure unwinds.
        }
    }
};

} // namespace

print_status start_printing(const print_context& context, bool without_selection,
                            print_window_mode mode) {
    Tglobale& g = context.g;
    const current_report_scope scope(g);
    objects_manager().deselect_all();
    // Declared before the connection, so on leaving, also by an exception, the pictures are
    // restored after the connection object is gone and while the report scope still stands.
    design_pictures_kept pictures;
    if (!g.select_report_printer(g.printer_main))
        return print_status::none;
    std::unique_ptr<report_connection> connection;
    try {
        connection = std::make_unique<report_connection>(g);
    } catch (const Abandon&) {
        // The job's own status is set too, since here no window or label run has started that
        // could record the failure.
        context.job.print.status = print_status::failed;
        return print_status::failed;
    }
    const print_status status = g.report_mode ? open_print_window(context, mode)
                                              : start_label_printing(context, without_selection);
    try {
        connection->close(g.commit_transaction);
    } catch (const Abandon&) {
    } catch (...) {
        show_error(QStringLiteral("Errore durante la chiusura della stampa"), job_caption(),
                   error_flags);
    }
    return status;
}

print_status start_printing(Tglobale* given, bool without_selection, int mode) {
    Tglobale& g = given ? *given : globale();
    return start_printing(print_context_of(g), without_selection, print_window_mode_of_code(mode));
}

} // namespace morv
