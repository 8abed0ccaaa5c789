/*
 * Puts a window around a label run: the run holds the field values, the sheet and its queue, and
 * the window copies between them and its widgets. Print, recalculation and preview take the same
 * path: typed variables go to the run, the run works, and its values come back into the fields.
 * Actions that can touch the queue or the printer then refresh that part as well. Fields and edit
 * boxes are matched by index alone, so the run's field list must keep its size and order while the
 * window lives.
 */
#include "running_window.h"

#include "print/labels/label_ports.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morv {

// The run is held by reference and must outlive the window. The widgets have to exist before the
// queue is shown, since that call writes to them.
Trunning_window::Trunning_window(QWidget* owner, label_run& run) : QDialog(owner), run_(run) {
    setObjectName(QStringLiteral("Trunning_window"));
    setWindowTitle(QStringLiteral("Stampa"));
    build();
    show_queue();
}

void Trunning_window::build() {
    auto* layout = new QVBoxLayout(this);
    auto* sheet = new QLabel(run_.sheet_text(), this);
    sheet->setObjectName(QStringLiteral("sheet"));
    layout->addWidget(sheet);
    printer_ = new QLabel(this);
    printer_->setObjectName(QStringLiteral("printer"));
    layout->addWidget(printer_);
    build_fields();

    auto* count_row = new QHBoxLayout;
    auto* count_label = new QLabel(QStringLiteral("&n° di etichette da stampare"), this);
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("count"));
    count_label->setBuddy(count_);
    count_row->addWidget(count_label);
    count_row->addWidget(count_);
    layout->addLayout(count_row);

    auto* queue_row = new QHBoxLayout;
    queue_caption_ = new QLabel(QStringLiteral("si trovano in stampa"), this);
    queue_ = new QLabel(this);
    queue_->setObjectName(QStringLiteral("queued"));
    queue_unit_ = new QLabel(QStringLiteral("etichette"), this);
    queue_row->addWidget(queue_caption_);
    queue_row->addWidget(queue_);
    queue_row->addWidget(queue_unit_);
    queue_row->addStretch();
    layout->addLayout(queue_row);

    auto* buttons = new QGridLayout;
    auto button = [&](const QString& text, const char* name, int row, int column,
                      void (Trunning_window::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, whichever button has the focus would take over Enter; so the print button,
        // made the default below, keeps it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b, row, column);
        return b;
    };
    print_ = button(QStringLiteral("&stampa"), "btn_stampa", 0, 0, &Trunning_window::print);
    print_->setDefault(true);
    button(QStringLiteral("&ricalcola"), "btn_ricalcola", 0, 1, &Trunning_window::recalculate);
    button(QStringLiteral("&preview"), "btn_preview", 0, 2, &Trunning_window::preview);
    // The eject button of the sheet ("sputa foglio").
    eject_ = button(QStringLiteral("Emetti pagina"), "btn_ff", 1, 0, &Trunning_window::eject);
    clear_ = button(QStringLiteral("svuota &coda di stampa"), "btn_reset_print", 1, 1,
                    &Trunning_window::clear_queue);
    select_printer_ = button(QStringLiteral("seleziona stampante"), "btn_printer", 1, 2,
                             &Trunning_window::choose_printer);
    auto* close = new QPushButton(QStringLiteral("chiudi"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &Trunning_window::reject);
    buttons->addWidget(close, 2, 2);
    layout->addLayout(buttons);
}

// Adds exactly one edit box for each field of the run, variables and formulas alike, in the run's
// order. That keeps edits_[i] paired with run_.fields[i], on which the later copying relies.
void Trunning_window::build_fields() {
    auto* variables = new QGroupBox(this);
    auto* variables_form = new QFormLayout(variables);
    auto* formulas = new QGroupBox(this);
    formulas->setObjectName(QStringLiteral("formula_panel"));
    auto* formulas_form = new QFormLayout(formulas);
    bool any_formula = false;
    for (const label_field& f : run_.fields) {
        auto* edit = new QLineEdit(f.text, this);
        edit->setObjectName(QStringLiteral("field_") + f.name);
        edits_.push_back(edit);
        if (f.formula) {
            edit->setReadOnly(true);
            formulas_form->addRow(f.name, edit);
            any_formula = true;
        } else {
            // The ampersand makes the first letter of the name a shortcut, and the buddy sends the
            // focus to the edit box: a variable "peso" is reached with Alt+P. Formulas get a plain
            // label, as nothing can be typed there.
            auto* label = new QLabel(QStringLiteral("&") + f.name, this);
            label->setBuddy(edit);
            variables_form->addRow(label, edit);
        }
    }
    // Needs the window's layout, which build() has created by now; the groups land between the
    // printer's name and the count row.
    layout()->addWidget(variables);
    layout()->addWidget(formulas);
    formulas->setVisible(any_formula);
}

// Letter case is ignored, and of two names that differ only in case the first one wins.
QLineEdit* Trunning_window::field(const QString& name) const {
    for (std::size_t i = 0; i < run_.fields.size(); ++i)
        if (run_.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return edits_[i];
    return nullptr;
}

// Formula texts are results, so they are never read back from their boxes; only variables can have
// been typed.
void Trunning_window::fields_to_run() {
    for (std::size_t i = 0; i < run_.fields.size(); ++i)
        if (!run_.fields[i].formula)
            run_.fields[i].text = edits_[i]->text();
}

// Overwrites the variables' boxes too, so typed text not yet passed to the run would be lost.
// Callers therefore run fields_to_run() first.
void Trunning_window::show_values() {
    for (std::size_t i = 0; i < run_.fields.size(); ++i)
        edits_[i]->setText(run_.fields[i].text);
}

// The queue's labels and its two buttons are enabled only when the run reports a full sheet.
void Trunning_window::show_queue() {
    const bool full_sheet = run_.full_sheet();
    queue_->setText(QString::number(run_.sheet.queued));
    for (QWidget* w : {static_cast<QWidget*>(queue_), static_cast<QWidget*>(queue_caption_),
                       static_cast<QWidget*>(queue_unit_), static_cast<QWidget*>(eject_),
                       static_cast<QWidget*>(clear_)})
        w->setEnabled(full_sheet);
    // The printer can be changed only while no labels are queued; with a queue of 3, for instance,
    // the button stays disabled until the queue is back at 0.
    select_printer_->setEnabled(run_.sheet.queued == 0);
    printer_->setText(run_.printer_name().toLower());
}

// The count is passed on as typed text, so judging it is left to the run. Both values and queue
// are shown again afterwards, as printing can change either.
void Trunning_window::print() {
    guarded(QStringLiteral("Errore durante la stampa delle etichette"), job_caption(), [&] {
        fields_to_run();
        run_.print(count_->text());
    });
    show_values();
    show_queue();
}

// Works on the values alone, so the queue display needs no refresh, unlike after printing.
void Trunning_window::recalculate() {
    guarded(QStringLiteral("Errore durante il calcolo dei valori"), job_caption(), [&] {
        fields_to_run();
        run_.take_values();
    });
    show_values();
}

void Trunning_window::preview() {
    guarded(QStringLiteral("Errore durante la preview"), job_caption(), [&] {
        fields_to_run();
        run_.preview();
    });
    show_values();
}

void Trunning_window::eject() {
    run_.eject();
    show_queue();
}

void Trunning_window::clear_queue() {
    run_.clear_queue();
    show_queue();
}

void Trunning_window::choose_printer() {
    guarded(QStringLiteral("Errore durante la selezione della stampante"), job_caption(),
            [&] { run_.choose_printer(); });
    // The printer's name is part of the queue display, so this call also shows the new choice.
    show_queue();
}

// Overriding reject() covers "chiudi", Esc and the window's close button, because QDialog sends
// all of them here. When the run refuses, the queue is shown afresh and the window stays.
void Trunning_window::reject() {
    if (!run_.may_close()) {
        show_queue();
        return;
    }
    // Reads the boxes once more, so that values typed after the last print or recalculation are
    // remembered too.
    fields_to_run();
    run_.remember_values();
    QDialog::reject();
}

// F9 prints from anywhere in the window, as the line edits pass on a key they do not use. Other
// keys must reach QDialog, which handles Enter and Esc.
void Trunning_window::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9) {
        print();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool show_label_run(label_run_request& request) {
    // A printer that cannot be opened at all ends here, said once.
    return guarded(QStringLiteral("Errore durante la stampa delle etichette"), job_caption(), [&] {
        label_run run(request.g);
        // The printed count goes in and out through the request: with 12 passed in, the run counts
        // on from 12 and the new total is written back after the window closes. If an exception
        // ends the run earlier, the request keeps its old count.
        run.sheet.printed = request.printed;
        // Created after the run and therefore destroyed before it, which keeps the window's
        // reference valid to the end.
        Trunning_window window(nullptr, run);
        exec_dialog(window);
        request.printed = run.sheet.printed;
    });
}

} // namespace morv
