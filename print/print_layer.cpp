/*
 * Runs the start-up steps of printing and registers the selection of a report's printer, which
 * acts on the printer of that report's job.
 */
#include "print_layer.h"

#include "print_context.h"
#include "printer.h"
#include "printer_select.h"

#include "model/globale.h"

namespace morv {

void install_print_layer() {
    Printer();
    remember_default_printer();
    set_report_printer_selector([](Tglobale& g, const QString& name) {
        return select_report_printer(job_printer(g.job()), name, &g);
    });
}

} // namespace morv
