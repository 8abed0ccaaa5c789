#pragma once
// The engine's questions to the person at the screen that need a window: the print dialog,
// the printer's property sheet and the preview. Each is a typed port asked through the
// interaction seam (ui().ask); print_ui installs the windows that answer them, and a host
// without windows answers none (the question counts as cancelled).

#include "device_mode.h"
#include "printer_select.h"

#include "platform/spooler_types.h"
#include "support/interaction.h"

#include <QStringList>

#include <vector>

namespace morv {

class Tglobale;
class TPrinter;
class report_print_run;
struct report_settings;

// One logical page of the paginated report and its physical pages.
struct LogicalPageRange {
    QString description;
    int first_page = 0;
    int last_page = 0;
};

namespace print_mode {
// The mode bit that asks for paper; without it the print window previews.
inline constexpr int print = 1;
// Label sheets: no page options.
inline constexpr int labels = 2;
} // namespace print_mode

struct PrintDialogArgs {
    int first_page = 1; // in/out
    int last_page = 1;  // in/out
    int mode = print_mode::print;
    bool email = false;        // out: send the images by e-mail
    bool image_output = false; // out: write image files instead of printing
    int image_percent = 100;   // in/out
    QString target; // in: the image file to offer (empty: the report's); out: file or address
    bool allow_image = false;
    bool applied = false; // out: the choice applies, without printing now
    int current_page = 1;
    int copies = 1; // in/out
    int page_count = 1;
    std::vector<LogicalPageRange> logical_pages;
    QStringList email_addresses;
    // in: the printer the print is on (its job's); null for the process-wide Printer.
    TPrinter* printer = nullptr;
};

// The print dialog "Selezione stampante": the args and the report's printer and tray
// offered, the choice written back into both. The dialog selects the printer chosen.
struct print_dialog_request : window_request {
    print_dialog_request(PrintDialogArgs& a, report_settings& r) : args(a), report(r) {}
    PrintDialogArgs& args;   // in/out
    report_settings& report; // in/out: printer_main and tray_main
    bool print = false;      // out: OK or preview was chosen (not "applica")
};

// The caption of the print dialog and of its messages.
QString print_dialog_caption();

// Asks the print dialog; true when the user chose to print (OK or preview). With no printer
// installed it says so and does not ask.
bool print_dialog(PrintDialogArgs& args, report_settings* report = current_report());

// The printer's property sheet: the destination's options offered over a device-mode
// record; on confirmation the record with the choices made.
struct printer_properties_request : window_request {
    printer_properties_request(const DestinationInfo& i, const DeviceMode& m) : info(i), mode(m) {}
    const DestinationInfo& info; // in
    DeviceMode mode;             // in/out
};

// The preview of a paginated run, "Stampa report": the window shows the run's pages and
// may print them again (F9); the run stays the caller's.
struct preview_request : window_request {
    preview_request(Tglobale& global, report_print_run& r) : g(global), run(r) {}
    Tglobale& g;
    report_print_run& run;
};

} // namespace morv
