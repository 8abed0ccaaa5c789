#pragma once
// The print dialog "Selezione stampante": printer, tray, page range, copies and the
// alternative outputs (image files, e-mail) of one print.

#include "print/print_ports.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace morv {

class Tdlg_select_printer : public QDialog {
    Q_OBJECT
public:
    enum class Action { print, apply, preview };

    Tdlg_select_printer(QWidget* owner, PrintDialogArgs& args, report_settings& report);
    // The printer highlighted in the list, empty for none.
    QString highlighted() const;
    bool printing_confirmed() const { return confirmed_print_; }
    void act(Action action);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void build();
    void preselect();
    void printer_highlighted();
    void logical_page_picked(int index);
    void page_typed();
    void current_page_toggled(bool on);
    void image_toggled(bool on);
    void email_toggled(bool on);
    void browse();
    void advanced();
    void next_tray();
    void update_apply();
    QString highlighted_printer_name() const;

    // The printer the dialog chooses for: the print's.
    TPrinter& printer() const;
    PrintDialogArgs& args_;
    report_settings& report_;
    QString preselected_;
    bool confirmed_print_ = false;
    bool advanced_confirmed_ = false;

    QLineEdit* default_printer_ = nullptr;
    QListWidget* printers_ = nullptr;
    QComboBox* trays_ = nullptr;
    QPushButton* advanced_ = nullptr;
    QGroupBox* pages_ = nullptr;
    QComboBox* logical_pages_ = nullptr;
    QLineEdit* first_page_ = nullptr;
    QLineEdit* last_page_ = nullptr;
    QCheckBox* current_page_ = nullptr;
    QLineEdit* copies_ = nullptr;
    QGroupBox* image_group_ = nullptr;
    QCheckBox* image_ = nullptr;
    QLineEdit* image_file_ = nullptr;
    QLineEdit* image_percent_ = nullptr;
    QCheckBox* email_ = nullptr;
    QComboBox* email_list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* preview_ = nullptr;
};

// The window of the print dialog's port: runs the dialog over the request.
bool show_print_dialog(print_dialog_request& request);

} // namespace morv
