/*
 * Prints labels one after another onto sheets, with one printer document per sheet.
 * label_sheet_printer holds the printer and the number of used places, and both outlast a call of
 * print_labels, so a later call goes on with the sheet left open. The report's printer must be
 * selected first, because that also refreshes the global measures used to scale the labels. A
 * partly filled sheet stays open until the caller ends it, ejects it or discards it.
 */
#include "label_printing.h"

#include "label_drawing.h"

#include "print/printer.h"
#include "print/printer_select.h"
#include "print/progress/print_progress.h"

#include "model/device_scale.h"
#include "model/jobs.h"
#include "model/label_geometry.h"
#include "model/misure.h"
#include "model/report_settings.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/hourglass.h"
#include "support/interaction.h"

namespace morv {

namespace {

// An empty name stands for the remembered default printer. False means that the printer is unknown
// or refused to be selected.
bool select_on(TPrinter& printer, const QString& requested) {
    const QString name = requested.isEmpty() ? remembered_default_printer() : requested;
    const int index = printer.IndexOfName(name);
    if (index < 0)
        return false;
    try {
        printer.SetPrinterIndex(index);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

label_sheet_printer::label_sheet_printer(std::unique_ptr<TPrinter> printer)
    : printer_(std::move(printer)) {
}

label_sheet_printer::label_sheet_printer() : label_sheet_printer(std::make_unique<TPrinter>()) {
}

label_sheet_printer::~label_sheet_printer() {
    // A sheet left open is not sent: the run closes only after eject or discard.
    if (printer_->Printing()) {
        try {
            printer_->Abort();
        } catch (const Error&) {
            // Nothing more can be done for a document that cannot be dropped.
        }
    }
}

// Tries the main printer, then the alternative. The isEmpty test matters: select_on would take an
// empty alternative as the remembered default and the warning would not appear. Measures are
// refreshed last, as they depend on the printer finally chosen.
void label_sheet_printer::select_report_printer(const report_settings& report) {
    if (!select_on(*printer_, report.printer_main) &&
        (report.printer_alt.isEmpty() || !select_on(*printer_, report.printer_alt))) {
        show_message(
            QStringLiteral("Impossibile selezionare la stampante <") + report.printer_main +
                QStringLiteral(">.") + QStringLiteral("\r\n\r\n") +
                QStringLiteral("La stampa avverrà sulla stampante predefinita di Windows."),
            job_caption(), mb::icon_warning);
        printer_->SetToDefaultPrinter();
    }
    refresh_measures();
}

void label_sheet_printer::refresh_measures() {
    Tmisure& m = misure();
    m.printer_dpi_x = printer_->dpi_x();
    m.printer_dpi_y = printer_->dpi_y();
    const QSize page = printer_->physical_page_px();
    // Without a resolution no scale can be formed, so the former paper size stays. Sizes are kept
    // in hundredths of a centimetre: a width of 21 cm becomes 2100.
    if (m.printer_dpi_x > 0 && m.printer_dpi_y > 0) {
        const device_scale scale{double(m.printer_dpi_x), double(m.printer_dpi_y)};
        m.printer_paper_width = int(misure_round(scale.x_to_cm(page.width()) * 100));
        m.printer_paper_height = int(misure_round(scale.y_to_cm(page.height()) * 100));
    }
}

bool label_sheet_printer::check_sheet() {
    return check_label_sheet(1, *printer_);
}

bool label_sheet_printer::sheet_open() const {
    return printer_->Printing();
}

// Ends the open document so that it prints, where discard aborts it. Both set the used places to
// zero even when the printer raises an Error.
void label_sheet_printer::eject() {
    try {
        if (printer_->Printing())
            printer_->EndDoc();
    } catch (const Error&) {
        // The sheet is out of the run whatever the spooler said.
    }
    queued = 0;
}

void label_sheet_printer::discard() {
    try {
        if (printer_->Printing())
            printer_->Abort();
    } catch (const Error&) {
        // The labels are forgotten whatever the spooler said.
    }
    queued = 0;
}

// The number is shared by the whole process and each call uses one up. It is padded to two digits:
// 1 gives "MORVANE #01", 100 gives "MORVANE #100".
QString next_label_document_title() {
    static int documents = 0;
    ++documents;
    return QStringLiteral("MORVANE #") +
           QStringLiteral("%1").arg(documents, 2, 10, QLatin1Char('0'));
}

// Returns the labels finished in this call. args.stop tells whether it ended early, and
// user_cancelled is set only for a cancel noticed between labels.
int print_labels(label_sheet_printer& sheet, label_print_args& args) {
    args.stop = false;
    args.user_cancelled = false;
    if (sheet.first_run) {
        // A refused check leaves first_run set, so the next call checks again; once passed, it is
        // not repeated for this sheet.
        if (!sheet.check_sheet()) {
            args.stop = true;
            return 0;
        }
        sheet.first_run = false;
    }
    if (args.ask && show_message(QStringLiteral("Stampa?"), job_caption(),
                                 mb::yes_no | mb::icon_question) != answer::yes) {
        args.stop = true;
        return 0;
    }
    const WaitCursor waiting;
    TPrinter& printer = sheet.printer();
    const label_sheet geometry = label_sheet_of(1);
    const device_scale scale = printer_scale();
    // Continues after the places already used, so queued must be right before the call.
    label_position at = position_after(sheet.queued, geometry);
    int done = 0;
    try {
        for (; done < args.count; ++done) {
            // Tested before each label, so a label already begun is always completed.
            if ((args.cancelled && args.cancelled()) || print_cancel_requested()) {
                args.stop = true;
                args.user_cancelled = true;
                break;
            }
            // Opens a document for the first label and again after a full sheet; one left open by
            // an earlier call is continued. Title and orientation must be set before BeginDoc.
            if (!printer.Printing()) {
                printer.Title = next_label_document_title();
                printer.SetOrientation(logical_page(1).landscape);
                printer.BeginDoc();
            }
            const label_origin origin = origin_of(at, geometry);
            const label_place place{scale.x(origin.left), scale.y(origin.top),
                                    scale.x(geometry.width), scale.y(geometry.height)};
            draw_label(printer.GetCanvas().painter(), place, misure().print_bordo);
            ++sheet.queued;
            ++sheet.printed;
            at = next_position(at, geometry);
            // next_position returns to the first place when the sheet is full. With 6 of 8 places
            // used and 3 labels to print, the second label ends the document and the third opens a
            // new one, leaving queued at 1.
            if (at == label_position{}) {
                sheet.queued = 0;
                printer.EndDoc();
            }
            if (print_progress* progress = current_progress())
                progress->step();
            // done grows only at the end of the pass, so the label just drawn is number done + 1.
            if (args.step)
                args.step(done + 1);
        }
    } catch (const Abandon&) {
        // An Abandon ends the run quietly: the caller gets the count so far and the stop flag,
        // with no exception.
        args.stop = true;
        return done;
    } catch (...) {
        // Reported at the edge of the user's operation; the queue keeps what was counted.
        args.stop = true;
        throw;
    }
    if (args.ask)
        show_message(QStringLiteral("Stampato"), job_caption(), mb::icon_information);
    return done;
}

} // namespace morv
