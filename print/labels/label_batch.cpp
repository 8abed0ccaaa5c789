/*
 * Runs one label job from start to end without asking where to begin. print_label_batch selects
 * the printer, works out how many places of the sheet are already used, applies the given values
 * and hands the loop to print_labels. It then ends the open document, and only after that updates
 * the label counter and the remembered sheet position. The outcome goes both into the job's print
 * status and into the returned result.
 */
#include "label_batch.h"

#include "label_printing.h"
#include "label_start.h"
#include "label_values.h"
#include "sheet_memory.h"

#include "print/print_context.h"
#include "print/printer.h"
#include "print/progress/print_progress.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/errors.h"

namespace morv {

namespace {

// The fields of the variables given a text, and the formulas.
std::vector<label_field> given_values(const label_batch& batch) {
    // Formulas go in whatever the batch says, and a text given under a formula's name is not used.
    // If a name is given twice, the first text wins.
    std::vector<label_field> fields;
    for (label_field& field : label_fields()) {
        if (field.formula) {
            fields.push_back(field);
            continue;
        }
        for (const auto& [name, text] : batch.values)
            if (name.compare(field.name, Qt::CaseInsensitive) == 0) {
                field.text = text;
                fields.push_back(field);
                break;
            }
    }
    return fields;
}

// Returns how many places are already used, not a position: start label 5 gives 4, so printing
// begins at the fifth place.
int starting_queue(const label_batch& batch, const label_sheet& sheet, const QString& report,
                   const QString& printer) {
    if (batch.start_label) {
        const int k = *batch.start_label;
        if (k < 1 || k > sheet.capacity())
            throw Error(
                QStringLiteral("La posizione %1 non è sul foglio: il foglio ha %2 etichette")
                    .arg(k)
                    .arg(sheet.capacity()));
        return k - 1;
    }
    if (!misure().pagina_intera)
        return 0;
    // The remainder keeps the value on the present sheet: 20 remembered on a sheet of 12 gives 8,
    // and a full 12 gives 0.
    return remembered_sheet_position(report, printer) % sheet.capacity();
}

} // namespace

label_batch_result print_label_batch(const print_context& context, const label_batch& batch,
                                     std::unique_ptr<TPrinter> printer) {
    Tglobale& g = context.g;
    // A reference, so each assignment shows at once in the job; result.status has to be set
    // separately.
    print_status& status = context.job.print.status;
    status = print_status::requested;
    label_batch_result result;
    label_sheet_printer sheet(printer ? std::move(printer) : std::make_unique<TPrinter>());
    // Must come before the name is read: the printer chosen here is part of the key under which
    // the sheet position is remembered.
    sheet.select_report_printer(g);
    const QString printer_name = sheet.printer().printer_name();
    const label_sheet geometry = label_sheet_of(1);
    sheet.queued = starting_queue(batch, geometry, g.file_name, printer_name);

    std::vector<label_field> fields = given_values(batch);
    // Refused values end the run before any document is opened.
    if (!take_label_values(fields)) {
        status = print_status::failed;
        result.status = print_status::failed;
        return result;
    }
    status = print_status::printing;
    label_print_args args;
    args.count = batch.count;
    args.cancelled = batch.cancelled;
    args.step = batch.step;
    // The labels' progress ("ho stampato n etichette"), which a signal or "Annulla" stops.
    const print_progress progress(context.job_index, progress_kind::labels);
    try {
        result.printed = print_labels(sheet, args);
    } catch (...) {
        // As the exception leaves, the destructor of sheet aborts a document that is still open.
        status = print_status::failed;
        throw;
    }
    if (args.stop) {
        // Nothing of a stopped run is sent; the sheet stays where it was.
        sheet.discard();
        // print_labels also stops without user_cancelled, for example when the sheet check
        // refuses; that counts as failed. Returning here leaves the counter and remembered
        // position untouched.
        status = args.user_cancelled ? print_status::cancelled : print_status::failed;
        result.status = status;
        return result;
    }
    // The document ends with the run; a spooler that refuses it fails the print.
    const int left = sheet.queued;
    // No document is open if the last label filled its sheet, because print_labels has ended it
    // already.
    if (sheet.sheet_open()) {
        try {
            // Called directly because sheet.eject() swallows the spooler's error, which must reach
            // the caller here.
            sheet.printer().EndDoc();
        } catch (...) {
            status = print_status::failed;
            throw;
        }
    }
    sheet.queued = 0;
    result.written_files = sheet.printer().written_files();
    // Zero makes the next run start on a new sheet. From 6 used places of 8, three labels fill the
    // sheet and leave 1.
    result.queued = misure().pagina_intera && !batch.eject ? left : 0;
    status = print_status::done;
    result.status = print_status::done;
    store_printed_label_counter(printed_label_counter() + result.printed);
    // The labels are printed by now, so a failure to store the position is only shown and the
    // result stays done.
    try {
        remember_sheet_position(g.file_name, printer_name, result.queued);
    } catch (const Error&) {
        show_error(QStringLiteral("Impossibile ricordare la posizione sul foglio di etichette"),
                   job_caption());
    }
    return result;
}

} // namespace morv
