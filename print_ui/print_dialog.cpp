/*
 * Lets the user choose the printer, tray, page range, copies and image or e-mail output of a print
 * job. The constructor builds the widgets, then selects the printer named in report_, which in
 * turn fills the tray list. OK, Apply and Preview all end in act(), which validates the input and
 * only then writes the choice to report_ and args_; cancelling ends in reject(). advanced() is the
 * exception that may switch the printer while the dialog is still open, so reject() has to switch
 * it back. show_print_dialog() runs the whole and tells the caller whether to print.
 */
#include "print_dialog.h"

#include "tray_list.h"

#include "model/globale.h"
#include "platform_ui/dialog_host.h"
#include "print/printer.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

namespace morv {

namespace {

const QString dialog_caption = print_dialog_caption();

// The whole trimmed text has to be a number: " 12 " gives 12, while "12a" and an empty field give
// the fallback.
int read_int(const QLineEdit* edit, int fallback) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The field accepts any text, as it has no validator; read_int() deals with what is not a number.
QLineEdit* number_edit(const QString& name, int value) {
    auto* edit = new QLineEdit(QString::number(value));
    edit->setObjectName(name);
    edit->setMaximumWidth(80);
    return edit;
}

QPushButton* button(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // Keeps the focused button from taking over Enter, which belongs to the OK button that build()
    // makes the default.
    b->setAutoDefault(false);
    return b;
}

// Each logical page by its description; "sezione #" and its number when it has none or
// the description was already used.
QStringList logical_page_captions(const std::vector<LogicalPageRange>& pages) {
    // The descriptions "A", "" and "A" give "A", "sezione #2" and "sezione #3". Entries keep the
    // order of pages, because logical_page_picked() uses the combo index to find the range.
    QStringList captions;
    QSet<QString> seen;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QString d = pages[i].description.trimmed();
        if (d.isEmpty() || seen.contains(d))
            captions << QStringLiteral("sezione #%1").arg(i + 1);
        else
            captions << d;
        seen.insert(d);
    }
    return captions;
}

} // namespace

// The order matters. preselect() needs the widgets of build(), and its row change already calls
// update_apply() while preselected_ is still empty, which enables Apply; the last call corrects
// that against the real preselection.
Tdlg_select_printer::Tdlg_select_printer(QWidget* owner, PrintDialogArgs& args,
                                         report_settings& report)
    : QDialog(owner), args_(args), report_(report) {
    setWindowTitle(dialog_caption);
    setObjectName(QStringLiteral("Tdlg_select_printer"));
    build();
    preselect();
    update_apply();
}

// The printer passed in the arguments wins; without one the shared Printer() is used.
TPrinter& Tdlg_select_printer::printer() const {
    return args_.printer ? *args_.printer : Printer();
}

void Tdlg_select_printer::build() {
    auto* layout = new QVBoxLayout(this);

    auto* default_row = new QHBoxLayout;
    default_row->addWidget(new QLabel(QStringLiteral("la stampante predefinita di sistema è")));
    default_printer_ = new QLineEdit(remembered_default_printer());
    default_printer_->setObjectName(QStringLiteral("default_printer"));
    default_printer_->setReadOnly(true);
    default_printer_->setEnabled(false);
    default_row->addWidget(default_printer_);
    layout->addLayout(default_row);

    printers_ = new QListWidget;
    printers_->setObjectName(QStringLiteral("printer_list"));
    // The entry for the system default has to stay in row 0, which preselect() falls back to when
    // no named printer can be shown.
    printers_->addItem(default_printer_entry());
    printers_->addItems(printer().GetPrinters());
    layout->addWidget(printers_);
    // Connected after the list is filled, so the first call comes from preselect(), when the tray
    // list and the Apply button exist.
    connect(printers_, &QListWidget::currentRowChanged, this, [this] { printer_highlighted(); });
    connect(printers_, &QListWidget::itemDoubleClicked, this, [this] { act(Action::print); });

    auto* tray_row = new QHBoxLayout;
    tray_row->addWidget(new QLabel(QStringLiteral("cassetto")));
    trays_ = new QComboBox;
    trays_->setObjectName(QStringLiteral("tray_list"));
    tray_row->addWidget(trays_, 1);
    advanced_ = button(QStringLiteral("avanzate"), QStringLiteral("btn_avanzate"));
    connect(advanced_, &QPushButton::clicked, this, [this] { advanced(); });
    tray_row->addWidget(advanced_);
    layout->addLayout(tray_row);

    pages_ = new QGroupBox(QStringLiteral("pagine"));
    pages_->setObjectName(QStringLiteral("page_group"));
    auto* grid = new QGridLayout(pages_);
    grid->addWidget(new QLabel(QStringLiteral("stampa sezione")), 0, 0);
    logical_pages_ = new QComboBox;
    logical_pages_->setObjectName(QStringLiteral("logical_pages"));
    logical_pages_->addItems(logical_page_captions(args_.logical_pages));
    // No section is shown as chosen at first, because the page fields start with the range from
    // args_.
    logical_pages_->setCurrentIndex(-1);
    logical_pages_->setEnabled(args_.logical_pages.size() > 1);
    // activated fires only on a choice by the user, so the reset to -1 in page_typed() does not
    // come back here.
    connect(logical_pages_, &QComboBox::activated, this, [this](int i) { logical_page_picked(i); });
    grid->addWidget(logical_pages_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("dalla pagina")), 1, 0);
    first_page_ = number_edit(QStringLiteral("first_page"), args_.first_page);
    grid->addWidget(first_page_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("alla pagina")), 1, 2);
    last_page_ = number_edit(QStringLiteral("last_page"), args_.last_page);
    grid->addWidget(last_page_, 1, 3);
    // textEdited, unlike textChanged, stays silent on setText(). Picking a section can thus fill
    // both fields without page_typed() clearing that section again.
    connect(first_page_, &QLineEdit::textEdited, this, [this] { page_typed(); });
    connect(last_page_, &QLineEdit::textEdited, this, [this] { page_typed(); });
    current_page_ = new QCheckBox(QStringLiteral("F5 pagina corrente"));
    current_page_->setObjectName(QStringLiteral("current_page"));
    connect(current_page_, &QCheckBox::toggled, this,
            [this](bool on) { current_page_toggled(on); });
    grid->addWidget(current_page_, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("copie")), 2, 2);
    copies_ = number_edit(QStringLiteral("copies"), args_.copies);
    grid->addWidget(copies_, 2, 3);
    // The copies field lies in this group too, so a job of one page, or one for labels, keeps the
    // number of copies from args_.
    pages_->setEnabled(args_.page_count > 1);
    pages_->setVisible(!(args_.mode & print_mode::labels));
    layout->addWidget(pages_);

    image_group_ = new QGroupBox;
    image_group_->setObjectName(QStringLiteral("image_group"));
    auto* image_grid = new QGridLayout(image_group_);
    image_ = new QCheckBox(QStringLiteral("F2 salva JPG / BMP"));
    image_->setObjectName(QStringLiteral("image_output"));
    image_grid->addWidget(image_, 0, 0);
    QString file = args_.target;
    // Without a given target the file name is proposed by the global settings, if there are any;
    // otherwise the field starts empty.
    if (file.isEmpty())
        if (Tglobale* g = globale_if_any())
            file = g->image_file_name(true);
    image_file_ = new QLineEdit(file);
    image_file_->setObjectName(QStringLiteral("image_file"));
    image_grid->addWidget(image_file_, 0, 1);
    auto* browse_button = new QToolButton;
    browse_button->setText(QStringLiteral("..."));
    browse_button->setObjectName(QStringLiteral("btn_browse"));
    connect(browse_button, &QToolButton::clicked, this, [this] { browse(); });
    image_grid->addWidget(browse_button, 0, 2);
    image_percent_ = number_edit(QStringLiteral("image_percent"), args_.image_percent);
    image_grid->addWidget(image_percent_, 0, 3);
    image_grid->addWidget(new QLabel(QStringLiteral("%")), 0, 4);
    email_ = new QCheckBox(QStringLiteral("F3 invia e-mail"));
    email_->setObjectName(QStringLiteral("email"));
    image_grid->addWidget(email_, 1, 0);
    email_list_ = new QComboBox;
    email_list_->setObjectName(QStringLiteral("email_list"));
    email_list_->setEditable(true);
    email_list_->addItems(args_.email_addresses);
    email_list_->setCurrentIndex(args_.email_addresses.isEmpty() ? -1 : 0);
    image_grid->addWidget(email_list_, 1, 1, 1, 4);
    connect(image_, &QCheckBox::toggled, this, [this](bool on) { image_toggled(on); });
    connect(email_, &QCheckBox::toggled, this, [this](bool on) { email_toggled(on); });
    image_group_->setVisible(args_.allow_image);
    layout->addWidget(image_group_);

    auto* buttons = new QHBoxLayout;
    ok_ = button(QStringLiteral("OK"), QStringLiteral("btn_ok"));
    ok_->setDefault(true);
    apply_ = button(QStringLiteral("F6 Applica"), QStringLiteral("btn_apply"));
    preview_ = button(QStringLiteral("F12 Anteprima di stampa"), QStringLiteral("btn_preview"));
    // Preview needs a mode of exactly print_mode::print; any further flag, such as labels,
    // disables it.
    preview_->setEnabled(args_.mode == print_mode::print);
    auto* cancel = button(QStringLiteral("Annulla"), QStringLiteral("btn_cancel"));
    connect(ok_, &QPushButton::clicked, this, [this] { act(Action::print); });
    connect(apply_, &QPushButton::clicked, this, [this] { act(Action::apply); });
    connect(preview_, &QPushButton::clicked, this, [this] { act(Action::preview); });
    // reject() is virtual, so this reaches the override below and the printer is restored.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {ok_, apply_, preview_, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
}

// Tries the report's main printer, then the alternative one with its own tray, then the system
// default. The warning appears only when a main printer is named and neither printer is known; a
// usable alternative is taken silently.
void Tdlg_select_printer::preselect() {
    TPrinter& printer = this->printer();
    const auto find = [this](const QString& name) {
        // MatchFixedString ignores case, which is needed because act() stores printer names in
        // upper case.
        const auto items = printers_->findItems(name, Qt::MatchFixedString);
        return items.isEmpty() ? -1 : printers_->row(items.first());
    };
    int row = 0;
    QString tray = report_.tray_main;
    if (!report_.printer_main.isEmpty() && printer.IndexOfName(report_.printer_main) >= 0) {
        row = find(report_.printer_main);
    } else if (!report_.printer_alt.isEmpty() && printer.IndexOfName(report_.printer_alt) >= 0) {
        row = find(report_.printer_alt);
        tray = report_.tray_alt;
    } else if (!report_.printer_main.isEmpty()) {
        show_message(QStringLiteral("Stampante default sconosciuta.\r\n\r\n") +
                         report_.printer_main,
                     dialog_caption, mb::icon_warning);
    }
    // A printer that is known but absent from the list gives -1 and lands on the default entry.
    // Setting the row also fills the tray list through printer_highlighted(), so the tray can be
    // looked up only afterwards.
    printers_->setCurrentRow(std::max(0, row));
    const int tray_row = trays_->findText(tray);
    // A tray the printer does not offer leaves the selection as the filling of the list left it.
    if (tray_row >= 0)
        trays_->setCurrentIndex(tray_row);
    // The baseline from here on: update_apply() compares with it and reject() returns to it.
    preselected_ = highlighted();
}

QString Tdlg_select_printer::highlighted() const {
    const QListWidgetItem* item = printers_->currentItem();
    return item ? item->text() : QString();
}

// Turns the default entry into the name of the real printer, as needed to compare it with
// printer_name().
QString Tdlg_select_printer::highlighted_printer_name() const {
    const QString entry = highlighted();
    return entry == default_printer_entry() ? remembered_default_printer() : entry;
}

void Tdlg_select_printer::printer_highlighted() {
    const QString entry = highlighted();
    if (!entry.isEmpty()) {
        try {
            fill_tray_list(entry, *trays_);
        } catch (const Error&) {
            // A printer that cannot list its trays offers only the printer's own choice.
            trays_->clear();
            trays_->addItem(QString());
        }
    }
    update_apply();
}

// Apply is offered once another printer is highlighted or "avanzate" was confirmed. A new tray,
// page range or number of copies alone does not enable it.
void Tdlg_select_printer::update_apply() {
    apply_->setEnabled(advanced_confirmed_ || highlighted() != preselected_);
}

void Tdlg_select_printer::logical_page_picked(int index) {
    if (index < 0 || index >= int(args_.logical_pages.size()))
        return;
    first_page_->setText(QString::number(args_.logical_pages[std::size_t(index)].first_page));
    last_page_->setText(QString::number(args_.logical_pages[std::size_t(index)].last_page));
}

// A range typed by hand may no longer match the section shown, so none is shown.
void Tdlg_select_printer::page_typed() {
    logical_pages_->setCurrentIndex(-1);
}

// Unticking unlocks the two fields but leaves the current page number in them; the earlier range
// is not restored.
void Tdlg_select_printer::current_page_toggled(bool on) {
    if (on) {
        first_page_->setText(QString::number(args_.current_page));
        last_page_->setText(QString::number(args_.current_page));
    }
    first_page_->setEnabled(!on);
    last_page_->setEnabled(!on);
}

// Together with email_toggled() this keeps one rule: e-mail implies image output. Clearing the
// image clears the e-mail, ticking the e-mail ticks the image. toggled fires only on a real
// change, so the two do not call each other endlessly.
void Tdlg_select_printer::image_toggled(bool on) {
    if (!on)
        email_->setChecked(false);
}

void Tdlg_select_printer::email_toggled(bool on) {
    if (on)
        image_->setChecked(true);
}

void Tdlg_select_printer::browse() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets this one: "foto" becomes "foto.jpg".
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setNameFilter(QStringLiteral("Immagini JPG (*.jpg)"));
    if (!image_file_->text().isEmpty())
        dialog.selectFile(image_file_->text());
    if (exec_dialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        image_file_->setText(dialog.selectedFiles().first());
}

void Tdlg_select_printer::advanced() {
    const QString name = highlighted_printer_name();
    if (name.isEmpty())
        return;
    // The properties shown belong to the printer currently selected, so the highlighted one must
    // be selected first. If that fails, the properties are not opened.
    if (name.compare(printer().printer_name(), Qt::CaseInsensitive) != 0 &&
        !select_printer(printer(), name, false, &report_))
        return;
    if (printer().ShowAdvancedProperties()) {
        // Makes Apply available even if the printer is still the preselected one, since its
        // settings may now differ.
        advanced_confirmed_ = true;
        update_apply();
    }
}

// Steps through the trays and wraps around: with three trays, index 2 goes to 0, and with none
// chosen (-1) it also goes to 0. The test for an empty list prevents a division by zero.
void Tdlg_select_printer::next_tray() {
    if (trays_->count() == 0)
        return;
    trays_->setCurrentIndex((trays_->currentIndex() + 1) % trays_->count());
}

// The common way out for OK, Apply and Preview, and for their keys. It collects the input in local
// variables, checks it, stores it and closes the dialog.
void Tdlg_select_printer::act(Action action) {
    if (!printers_->currentItem()) {
        ui().beep();
        return;
    }
    const bool image = args_.allow_image && image_->isChecked();
    // E-mail counts only as a form of image output, so it is off whenever images are not allowed.
    const bool email = image && email_->isChecked();
    QString target;
    int percent = args_.image_percent;
    // Text that is not a number becomes 0, which the check for at least one copy below refuses.
    int copies = read_int(copies_, 0);
    if (image) {
        // The target is an address for e-mail and a file name for a saved image; args_.email tells
        // the two apart.
        target = email ? email_list_->currentText() : image_file_->text().trimmed();
        if (!email && target.isEmpty()) {
            show_message(
                QStringLiteral("Indica il file su cui eseguire il salvataggio in formato immagine"),
                dialog_caption, mb::icon_warning);
            return;
        }
        // An unreadable percentage counts as 100, and an image is made once whatever the copies
        // field says.
        percent = read_int(image_percent_, 100);
        copies = 1;
    }
    const int first = read_int(first_page_, 0);
    const int last = read_int(last_page_, 0);
    // The checks come before anything changes, so a dialog that stays open changed nothing.
    if (action == Action::print && report_.report_mode) {
        if (first < 1 || last > args_.page_count || last < first) {
            show_message(QStringLiteral("Hey, le pagine devono essere nell'intervallo: 1-%1")
                             .arg(args_.page_count),
                         dialog_caption, mb::icon_warning);
            return;
        }
        if (copies < 1) {
            show_message(QStringLiteral("Hey, non puoi stampare meno di 1 copia!!!"),
                         dialog_caption, mb::icon_warning);
            return;
        }
    }

    const QString entry = highlighted();
    // The default entry is stored as an empty name, so a later preselect() without an alternative
    // printer lands on it again.
    const QString new_name = entry == default_printer_entry() ? QString() : entry.toUpper();
    const bool changed = new_name.compare(report_.printer_main, Qt::CaseInsensitive) != 0;
    report_.printer_main = new_name;
    if (changed) {
        if (report_.report_mode)
            show_message(
                QStringLiteral(
                    "La stampante predefinita per questo documento NON è stata modificata."
                    "\r\n\r\n"
                    "Questa finestra consente solamente di modificare la stampante su cui si "
                    "esegue la stampa di prova"),
                dialog_caption, mb::icon_information);
        select_printer(printer(), entry, false, &report_);
    }
    report_.tray_main = trays_->currentText();

    args_.first_page = first;
    args_.last_page = last;
    args_.copies = copies;
    args_.image_output = image;
    args_.email = email;
    args_.image_percent = percent;
    args_.target = target;
    // Clears the print bit alone and keeps the other flags of the mode.
    if (action == Action::preview)
        args_.mode &= ~print_mode::print;
    // The two flags together tell the actions apart: print gives applied false and confirmed true,
    // apply gives true and false, preview gives true for both.
    args_.applied = action != Action::print;
    confirmed_print_ = action != Action::apply;
    accept();
}

// Also runs for Esc and for closing the window, since QDialog sends both through reject().
void Tdlg_select_printer::reject() {
    // Whatever "avanzate" selected goes back to the printer the dialog opened with.
    const QString name =
        preselected_ == default_printer_entry() ? remembered_default_printer() : preselected_;
    if (!name.isEmpty() && name.compare(printer().printer_name(), Qt::CaseInsensitive) != 0)
        select_printer(printer(), name, false, &report_);
    confirmed_print_ = false;
    args_.applied = false;
    QDialog::reject();
}

void Tdlg_select_printer::keyPressEvent(QKeyEvent* event) {
    // Only Shift, Ctrl and Alt count, so a flag such as the one for the numeric keypad does not
    // hide a shortcut.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::AltModifier && event->key() == Qt::Key_F5) {
        // The exclusive or flips only the maximized bit, so Alt+F5 maximizes the window and then
        // restores it.
        setWindowState(windowState() ^ Qt::WindowMaximized);
        return;
    }
    if (mods != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The keys respect the same limits as the widgets they stand for: F5 needs a visible and
    // enabled page group, F6 and F12 an enabled button. A key handled here is used up even when
    // its action is not available.
    switch (event->key()) {
    case Qt::Key_F2:
        if (args_.allow_image)
            image_->toggle();
        return;
    case Qt::Key_F3:
        if (args_.allow_image)
            email_->toggle();
        return;
    case Qt::Key_F5:
        if (pages_->isVisible() && pages_->isEnabled())
            current_page_->toggle();
        return;
    case Qt::Key_F6:
        if (apply_->isEnabled())
            act(Action::apply);
        return;
    case Qt::Key_F9:
        act(Action::print);
        return;
    case Qt::Key_F11:
        next_tray();
        return;
    case Qt::Key_F12:
        if (preview_->isEnabled())
            act(Action::preview);
        return;
    // Esc and Enter arrive here and keep their usual meaning in a QDialog.
    default:
        QDialog::keyPressEvent(event);
    }
}

// True means the dialog was not cancelled, which includes Apply. Whether something is to be
// printed or previewed is told by request.print, which is false after Apply.
bool show_print_dialog(print_dialog_request& request) {
    Tdlg_select_printer dialog(nullptr, request.args, request.report);
    const bool accepted = exec_dialog(dialog) == QDialog::Accepted;
    request.print = accepted && dialog.printing_confirmed();
    return accepted;
}

} // namespace morv
