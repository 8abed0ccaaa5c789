/*
 * Selects printers by display name, writes a report's fixed page size, orientation and bin into
 * the printer's settings, and works out which printer and tray a report uses. A selection moves
 * the printer object to the new index, writes the fixed size if there is one, and then has the
 * measures read from the result. An Error on the way is turned into false after an attempt to
 * return to the previous index. The default printer's name, the first bin seen and the last
 * reported failure sit in one static record, shared by calls on different printer objects.
 */
#include "printer_select.h"

#include "printer.h"
#include "printer_errors.h"

#include "model/globale.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <optional>

namespace morv {

namespace {

struct Remembered {
    bool default_taken = false;
    QString default_printer;
    int default_bin = -1;
    // The printer that could not be selected and was reported so: the same failure again
    // (loading the report, then printing it) is not reported twice.
    std::optional<QString> reported_failure;
};

Remembered& remembered() {
    static Remembered r;
    return r;
}

const QString printer_caption = QStringLiteral("Stampante");

bool is_default_entry(const QString& name) {
    return name.isEmpty() || name == default_printer_entry();
}

bool installed(TPrinter& printer, const QString& name) {
    return printer.IndexOfName(name) >= 0;
}

// Both sizes must be above zero; a report that gives just one of them counts as having no fixed
// page.
bool has_fixed_page(const report_settings* report) {
    return report && report->phisical_page_width > 0 && report->phisical_page_height > 0;
}

} // namespace

QString default_printer_entry() {
    return QStringLiteral("*** STAMPANTE PREDEFINITA ***");
}

void remember_default_printer() {
    Remembered& r = remembered();
    r.default_printer = Printer().default_printer();
    r.default_taken = true;
}

QString remembered_default_printer() {
    // The flag, not an empty name, tells whether the default was taken, so a system without
    // printers is not asked again at each call.
    if (!remembered().default_taken)
        remember_default_printer();
    return remembered().default_printer;
}

int remembered_default_bin() {
    return remembered().default_bin;
}

void forget_remembered_printer_values() {
    // This clears the reported failure too, so the next failed selection is shown even for the
    // same printer.
    remembered() = Remembered{};
}

report_settings* current_report() {
    return globale_if_any();
}

namespace {

// "Impossibile selezionare la stampante", once for the same printer in a row.
void report_selection_failure(const QString& name) {
    std::optional<QString>& reported = remembered().reported_failure;
    // Names are compared without case, and a successful selection clears the record. Failing on A,
    // A, B, A shows three messages: the second A is silent, the last one is not.
    if (reported && reported->compare(name, Qt::CaseInsensitive) == 0)
        return;
    show_message(QStringLiteral("Impossibile selezionare la stampante <%1>").arg(name),
                 printer_caption, mb::icon_error);
    reported = name;
}

} // namespace

bool select_printer(const QString& requested, bool show_errors, const report_settings* report) {
    return select_printer(Printer(), requested, show_errors, report);
}

bool select_printer(TPrinter& printer, const QString& requested, bool show_errors,
                    const report_settings* report) {
    // This lookup is outside the try below: an Error raised here leaves the function, and
    // select_report_printer is the caller that turns it into a message and false.
    const QString name = is_default_entry(requested) ? remembered_default_printer() : requested;
    const bool current =
        !name.isEmpty() && name.compare(printer.printer_name(), Qt::CaseInsensitive) == 0;
    // The printer already selected stays as it is, but for the size a report fixes.
    if (current && !has_fixed_page(report)) {
        remembered().reported_failure.reset();
        return true;
    }
    // Stays -1 if reading the index throws, and then the handler has no printer to go back to.
    int previous = -1;
    try {
        previous = printer.printer_index();
        const int index = printer.IndexOfName(name);
        // A printer that is not installed is a failure, not a silent move to another one.
        if (index < 0)
            throw EPrinter(name.isEmpty() ? printer_text::no_default()
                                          : printer_text::index_out_of_range());
        // The current printer gets here when the report fixes a page; it needs just the new size,
        // not another selection.
        if (!current)
            printer.SetPrinterIndex(index);
        if (has_fixed_page(report)) {
            PrinterSelection s = printer.GetPrinter();
            if (s.mode) {
                // The size fields are added to those already stated, so the rest of the record is
                // kept. Height goes to the length and width to the width, as for a portrait sheet.
                s.mode->fields |= dm::paper_length | dm::paper_width;
                s.mode->paper_length = report->phisical_page_height;
                s.mode->paper_width = report->phisical_page_width;
            }
            printer.SetPrinter(s.device, s.driver, s.port, s.mode);
        }
        // Read after the size is written, so that the measures follow the final settings and not
        // those the printer had when it was selected.
        misure().read_printer(printer);
        remembered().reported_failure.reset();
        return true;
    } catch (const Error&) {
        if (show_errors)
            report_selection_failure(name);
        try {
            if (previous >= 0)
                printer.SetPrinterIndex(previous);
        } catch (const Error&) {
            // Going back is best effort: the failure was already reported.
        }
        return false;
    }
}

QString report_printer_in_use(const report_settings& report) {
    TPrinter& printer = Printer();
    const QString main =
        report.printer_main.isEmpty() ? remembered_default_printer() : report.printer_main;
    // The alternative is taken just when it is installed itself. With neither installed the main
    // name is returned, and a later selection then fails under that name.
    if (!installed(printer, main) && !report.printer_alt.isEmpty() &&
        installed(printer, report.printer_alt))
        return report.printer_alt;
    return main;
}

QString report_tray_in_use(const report_settings& report) {
    const QString in_use = report_printer_in_use(report);
    // The second comparison matters when both names are the same printer: with "Laser" as main and
    // "LASER" as alternative, the main tray is used.
    if (!report.printer_alt.isEmpty() &&
        in_use.compare(report.printer_alt, Qt::CaseInsensitive) == 0 &&
        in_use.compare(report.printer_main, Qt::CaseInsensitive) != 0)
        return report.tray_alt;
    return report.tray_main;
}

bool select_report_printer(const QString& requested, const report_settings* report) {
    return select_report_printer(Printer(), requested, report);
}

bool select_report_printer(TPrinter& printer, const QString& requested,
                           const report_settings* report) {
    try {
        QString name = requested.isEmpty() ? printer.printer_name() : requested;
        // The alternative is swapped in before selecting, so a failure message names the printer
        // that was really tried.
        if (report && !installed(printer, name) && !report->printer_alt.isEmpty() &&
            installed(printer, report->printer_alt))
            name = report->printer_alt;
        return select_printer(printer, name, true, report);
    } catch (const Error&) {
        // The printer layer itself failed (no printer to ask): said as a failed selection.
        report_selection_failure(requested);
        return false;
    }
}

bool apply_orientation_and_tray(bool landscape, int bin) {
    return apply_orientation_and_tray(Printer(), landscape, bin);
}

bool apply_orientation_and_tray(TPrinter& printer, bool landscape, int bin) {
    try {
        PrinterSelection s = printer.GetPrinter();
        if (!s.mode)
            throw EPrinter(printer_text::not_supported());
        // Taken before the record is overwritten, and once: a later call would read back the bin
        // set by an earlier one. If the first record holds bin 7 and bin 2 is applied, a following
        // call with -1 goes back to 7.
        if (remembered().default_bin < 0)
            remembered().default_bin = s.mode->default_source;
        // Only these two change: the driver keeps the rest of the printer's settings (the
        // paper, a fixed physical page) as they are.
        s.mode->fields = dm::orientation | dm::default_source;
        s.mode->orientation = landscape ? dm::landscape : dm::portrait;
        s.mode->default_source = bin == -1 ? remembered().default_bin : bin;
        printer.SetPrinter(s.device, s.driver, s.port, s.mode);
        if (!printer.device_mode())
            throw EPrinter(printer_text::not_valid());
        return true;
    } catch (const Error&) {
        show_message(QStringLiteral("Errore durante l'impostazione avanzata della stampante"),
                     printer_caption, mb::icon_error);
        return false;
    }
}

} // namespace morv
