#pragma once
// What the label run window "Stampa" does, without the window: the run's printer and
// sheet, the fields of the variables and formulas, the commands of its buttons and the
// question on closing. print_ui's Trunning_window shows it; tests drive it directly.

#include "label_printing.h"
#include "label_values.h"

#include <QString>

#include "print/printer.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morv {

class Tglobale;

class label_run {
public:
    // Opens the run for the loaded report: its printer selected on the run's own printer,
    // an empty queue, the remembered values of this report in the variables' fields.
    explicit label_run(Tglobale& g, std::unique_ptr<TPrinter> printer = nullptr);
    ~label_run();
    label_run(const label_run&) = delete;
    label_run& operator=(const label_run&) = delete;

    Tglobale& g;
    label_sheet_printer sheet;
    std::vector<label_field> fields;
    // Polled before each label and told of each one (the progress window, when shown).
    std::function<bool()> cancelled;
    std::function<void(int printed)> step;

    // Labels collect on one sheet across prints ("s&tampa effettiva solo a pagina completa");
    // without it the queue's commands are disabled and every print ejects.
    bool full_sheet() const;
    QString sheet_text() const;

    // "&ricalcola": the fields' values checked and given to the objects; false after a
    // message.
    bool take_values();
    // "&preview": the values, then the label preview.
    bool preview();
    // "&stampa" with the text of "&n° di etichette da stampare"; the labels printed.
    int print(const QString& count_text);
    // "sputa &foglio".
    void eject();
    // "svuota &coda di stampa": asks, then drops the queued labels.
    void clear_queue();
    // "seleziona stampante": the print dialog without page options, then the printer
    // chosen is selected again; false when the dialog was cancelled. Only with an empty
    // queue.
    bool choose_printer();
    // Asked on closing: true when the window may close (no sheet left, or it was ejected).
    bool may_close();
    // On closing: the variables' values are remembered for this report.
    void remember_values();

    // The printer the run prints on.
    QString printer_name();

private:
    QString printer_choice_;
};

// The number in "&n° di etichette da stampare": empty means 1; nothing when the text is
// not a whole number.
std::optional<int> label_count_of(const QString& text);

} // namespace morv
