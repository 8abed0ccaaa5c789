#pragma once
// The print dialog "Selezione stampante": printer, tray, page range, copies and the
// alternative outputs (image files, e-mail) of one print.

#include "printer_select.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace morv {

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
};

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

// Shows the print dialog; true when the user chose to print (OK or preview). With no
// printer installed it says so and does not open.
bool print_dialog(QWidget* owner, PrintDialogArgs& args,
                  report_settings* report = current_report());

} // namespace morv
