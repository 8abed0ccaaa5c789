/*
 * Wraps the label run window between a read and a write of the printed-label counter, and records
 * the outcome in the job's print status.
 */
#include "label_start.h"

#include "label_ports.h"

#include "print/print_context.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "platform/ini_file.h"
#include "support/error_messages.h"
#include "support/errors.h"

namespace morv {

namespace {

// Section and key as they stand in the settings file; under other names the count would start
// again from 0.
const QString counter_section = QStringLiteral("MORVANE");
const QString counter_key = QStringLiteral("etichette stampate");

} // namespace

int printed_label_counter() {
    return morvane_ini().read_int(counter_section, counter_key, 0);
}

void store_printed_label_counter(int printed) {
    IniFile ini = morvane_ini();
    // A failed write ends in a message, so the caller still goes on to set the print status.
    try {
        ini.write_int(counter_section, counter_key, printed);
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante la scrittura di ") + ini.path(), job_caption());
    }
}

print_status start_label_printing(const print_context& context, bool without_selection) {
    // The label record selection has no window yet: the run window opens directly.
    (void)without_selection;
    // A reference into the job, so the job already shows "requested" while the window is open.
    print_status& status = context.job.print.status;
    status = print_status::requested;
    label_run_request request(context.g);
    request.printed = printed_label_counter();
    const bool shown = ui().ask(request);
    // The counter travels in the request and is written back whether or not a window answered.
    store_printed_label_counter(request.printed);
    status = shown ? print_status::done : print_status::failed;
    return status;
}

} // namespace morv
