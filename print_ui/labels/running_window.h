#pragma once
// The label run window "Stampa": the variables' fields, the formulas' values, the number
// of labels to print and the queue of the sheet in the printer. What its buttons do is
// the engine's label_run; the window shows it.

#include "print/labels/label_ports.h"
#include "print/labels/label_run.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morv {

class Trunning_window : public QDialog {
    Q_OBJECT
public:
    Trunning_window(QWidget* owner, label_run& run);

    label_run& run() { return run_; }
    // The field of a variable or formula by name (null when there is none).
    QLineEdit* field(const QString& name) const;

    // Closing ("chiudi", Esc): only without a sheet left in the printer, or once it was
    // ejected; the values are remembered.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void build_fields();
    // Fields to the run, and the formulas' values back.
    void fields_to_run();
    void show_values();
    void show_queue();
    void print();
    void recalculate();
    void preview();
    void eject();
    void clear_queue();
    void choose_printer();

    label_run& run_;
    std::vector<QLineEdit*> edits_;
    QLineEdit* count_ = nullptr;
    QLabel* queue_ = nullptr;
    QLabel* queue_caption_ = nullptr;
    QLabel* queue_unit_ = nullptr;
    QLabel* printer_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* eject_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* select_printer_ = nullptr;
};

// The window of the label run's port: opens the run for the report and shows it.
bool show_label_run(label_run_request& request);

} // namespace morv
