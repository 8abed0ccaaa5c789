/*
 * Carries one label run from opening to closing, with the sheet object as the state its commands
 * share. Field values are checked and handed to the report's objects before a preview or a print,
 * and print_labels then works from the queue kept in the sheet. Choosing another printer needs an
 * empty queue, and closing is held back while labels are queued or a document is open.
 */
#include "label_run.h"

#include "label_ports.h"
#include "remembered_values.h"

#include "print/print_ports.h"
#include "print/printer.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QRegularExpression>

namespace morv {

// At most nine digits pass, so toInt() cannot overflow: the largest result is 999999999. " 12 "
// gives 12 and blank text gives 1, while "-3" and "1.5" give nothing.
std::optional<int> label_count_of(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 1;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toInt();
}

label_run::label_run(Tglobale& global, std::unique_ptr<TPrinter> printer)
    : g(global), sheet(printer ? std::move(printer) : std::make_unique<TPrinter>()),
      printer_choice_(global.printer_main) {
    sheet.select_report_printer(g);
    sheet.queued = 0;
    // The list must exist before the recall, which looks up saved values by the names of these
    // fields.
    fields = label_fields();
    recall_label_values(g.file_name, fields);
}

label_run::~label_run() = default;

bool label_run::full_sheet() const {
    return misure().pagina_intera;
}

QString label_run::sheet_text() const {
    return morv::sheet_text(label_sheet_of(1));
}

bool label_run::take_values() {
    return take_label_values(fields);
}

bool label_run::preview() {
    if (!take_values())
        return false;
    show_label_preview();
    return true;
}

int label_run::print(const QString& count_text) {
    const std::optional<int> count = label_count_of(count_text);
    if (!count) {
        show_message(QStringLiteral("Non ho capito quante etichette devo stampare"), job_caption(),
                     mb::icon_error);
        return 0;
    }
    // A refused value ends the print here, before print_labels has touched the sheet or its queue.
    if (!take_values())
        return 0;
    label_print_args args;
    args.count = *count;
    args.ask = true;
    args.cancelled = cancelled;
    args.step = step;
    const int done = print_labels(sheet, args);
    // When labels do not collect across prints, a partly filled sheet must not wait for the next
    // one. print_labels already ends the document of a full sheet, hence the test for one still
    // open.
    if (done > 0 && !full_sheet() && sheet.sheet_open())
        sheet.eject();
    return done;
}

void label_run::eject() {
    sheet.eject();
}

void label_run::clear_queue() {
    if (show_message(QStringLiteral("Vuoi cancellare le etichette che sono già state stampate "
                                    "virtualmente ma non fisicamente?"),
                     job_caption(), mb::yes_no | mb::icon_question) != answer::yes)
        return;
    sheet.discard();
    show_message(QStringLiteral("La coda di stampa è vuota"), job_caption(), mb::icon_information);
}

bool label_run::choose_printer() {
    // The queue counts labels on the sheet in the current printer, so the printer stays fixed
    // until it is empty.
    if (sheet.queued > 0)
        return false;
    PrintDialogArgs args;
    args.mode = print_mode::print | print_mode::labels;
    // The dialog works on a copy, which leaves the printer named in g as it was; printer_choice_
    // carries the choice to the next opening of the dialog.
    report_settings chosen = g;
    chosen.printer_main = printer_choice_;
    // The dialog chooses on the run's own printer.
    args.printer = &sheet.printer();
    print_dialog_request request(args, chosen);
    const bool confirmed = ui().ask(request);
    // A choice already applied inside the dialog still counts when the dialog is then cancelled.
    if (!confirmed && !args.applied)
        return false;
    printer_choice_ = chosen.printer_main;
    report_settings selection = g;
    selection.printer_main = printer_choice_;
    sheet.select_report_printer(selection);
    return true;
}

bool label_run::may_close() {
    if (sheet.queued == 0 && !sheet.sheet_open())
        return true;
    // No and Cancel are treated alike: the sheet stays, and the user is told what must happen
    // before leaving.
    if (show_message(QStringLiteral("Vuoi emettere il foglio che è rimasto nella stampante?"),
                     job_caption(), mb::yes_no_cancel | mb::icon_question) == answer::yes) {
        sheet.eject();
        return true;
    }
    show_message(QStringLiteral("Per uscire devi emettere il foglio (o annullare la coda di "
                                "stampa)"),
                 job_caption(), mb::icon_information);
    return false;
}

void label_run::remember_values() {
    remember_label_values(g.file_name, fields);
}

QString label_run::printer_name() {
    return sheet.printer().printer_name();
}

} // namespace morv
