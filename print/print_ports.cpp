/*
 * Puts the print dialog's question to the user and reduces the answer to whether to print.
 */
#include "print_ports.h"

#include "printer.h"

#include "model/report_settings.h"
#include "support/error_messages.h"

namespace morv {

QString print_dialog_caption() {
    return QStringLiteral("Selezione stampante");
}

bool print_dialog(PrintDialogArgs& args, report_settings* report) {
    if (Printer().GetPrinters().isEmpty()) {
        show_message(
            QStringLiteral(
                "Please, abbi la cortesia di installare almeno una stampante prima di pensare "
                "di scegliere quella che trasferirà sulla carta questo grazioso documento"),
            print_dialog_caption(), mb::icon_error);
        return false;
    }
    // Takes the report's place when the caller passes none, as the request needs a reference;
    // choices written into it end with this call.
    report_settings fallback;
    // Addresses the caller has already filled in take precedence over the report's.
    if (args.email_addresses.isEmpty() && report)
        args.email_addresses = report->email_addresses;
    print_dialog_request request(args, report ? *report : fallback);
    return ui().ask(request) && request.print;
}

} // namespace morv
