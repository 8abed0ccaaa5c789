#pragma once
// Printing labels at the queue's position: the run's own printer with the sheet that may
// stay open in it between prints, the labels already on that sheet (queued) and the
// running total (printed). The label run window and the label record selection both
// print through it.

#include "label_sheet.h"

#include "print/printer.h"

#include <functional>
#include <memory>

namespace morv {

struct report_settings;

class label_sheet_printer {
public:
    explicit label_sheet_printer(std::unique_ptr<TPrinter> printer);
    label_sheet_printer();
    ~label_sheet_printer();
    label_sheet_printer(const label_sheet_printer&) = delete;
    label_sheet_printer& operator=(const label_sheet_printer&) = delete;

    TPrinter& printer() { return *printer_; }

    // Labels on the sheet still in the printer (0 = no sheet open).
    int queued = 0;
    // Labels printed since the run opened.
    int printed = 0;
    // The sheet is checked against the printer once per run.
    bool first_run = true;

    // Selects the report's printer on the run's printer, else its alternative printer,
    // else (after saying so) the system's default printer; the measures follow it.
    void select_report_printer(const report_settings& report);
    // The measures take the densities and paper of the run's printer.
    void refresh_measures();
    // The label sheet of logical page 1 against the printer's printable area.
    bool check_sheet();

    // A document is open on the printer (a sheet partly printed).
    bool sheet_open() const;
    // "sputa foglio": ends the open document (errors ignored); the queue is empty.
    void eject();
    // "svuota coda di stampa": drops the open document (errors ignored); the queue is empty.
    void discard();

private:
    std::unique_ptr<TPrinter> printer_;
};

struct label_print_args {
    int count = 1;
    // Asks "Stampa?" before and says "Stampato" after.
    bool ask = false;
    // Out: the print was stopped (sheet refused, not confirmed, cancelled or failed).
    bool stop = false;
    // Out: the user asked to stop (the progress window's "Annulla", or cancelled below).
    bool user_cancelled = false;
    // Polled before each label, beside the job's progress; true stops the print.
    std::function<bool()> cancelled;
    // After each label, with the labels printed by this call (the job's open progress
    // steps too).
    std::function<void(int printed)> step;
};

// Prints count labels from the queue's position, ending the document whenever a sheet is
// full. Returns the labels printed. A failure while drawing stops and is raised for the
// caller to report; the queue stays as the labels were counted.
int print_labels(label_sheet_printer& sheet, label_print_args& args);

// "MORVANE #" and the two-digit number of the next document of the process.
QString next_label_document_title();

} // namespace morv
