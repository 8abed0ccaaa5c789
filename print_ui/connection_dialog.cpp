/*
 * Edits the report's database settings in a dialog and tries them out before it closes. The
 * widgets start from the global context's values, and nothing goes back until the confirmation,
 * which connects first, then opens the table for a label sheet, and only then stores the table and
 * the prompt flag. A failed check leaves the dialog open for correction. The caller reads the
 * changed flag after the dialog to decide on the link dialog and the modified mark.
 */
#include "connection_dialog.h"

#include "link_dialog.h"

#include "data/connection.h"
#include "data/remembered_names.h"
#include "data/report_database.h"
#include "data/table.h"
#include "model/globale.h"
#include "model/help_topics.h"
#include "model/jobs.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace morv {

namespace {

const QString caption = QStringLiteral("Connessione a database");

// The help pages of the installation unless a program opens help its own way.
std::function<void(const QString&)>& help_opener() {
    // A function-local static is built at first use, so an opener can be installed at any time
    // without depending on the initialization order of other files.
    static std::function<void(const QString&)> opener = [](const QString& topic) {
        show_help_topic(topic);
    };
    return opener;
}

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a QDialog, push buttons are auto-default, so Enter in a field would press one of them.
    // Switching that off leaves confirming to a click or F9.
    b->setAutoDefault(false);
    return b;
}

QComboBox* remembered_combo(const QString& name, const QStringList& items, const QString& text,
                            QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->addItems(items);
    // Must follow addItems: filling an empty combo box makes its first item current, which would
    // put a remembered name in the field in place of the report's own.
    combo->setEditText(text);
    return combo;
}

} // namespace

void set_help_topic_opener(std::function<void(const QString&)> opener) {
    help_opener() = std::move(opener);
}

// Only the ends are trimmed; blank lines between parameters and spaces inside a line stay. For
// example "\r\nUSER=x\r\n\r\n" splits into four lines, and after the carriage returns and the
// blank ends are gone only "USER=x" is left. Text of blanks alone gives an empty list.
QStringList cleaned_param_lines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

connection_dialog::connection_dialog(Tglobale& g, QWidget* parent) : QDialog(parent), g_(g) {
    setWindowTitle(QStringLiteral("Parametri connessione a database"));
    setObjectName(QStringLiteral("dlg_connessione"));

    name_ = remembered_combo(QStringLiteral("cbx_driver"), remembered_drivers(),
                             g.db_alias_or_driver, this);
    alias_ = new QRadioButton(QStringLiteral("Alias"), this);
    alias_->setObjectName(QStringLiteral("rb_alias"));
    // Radio buttons with the same parent exclude each other, so checking one of the pair is enough
    // and reading the alias button alone tells the choice.
    driver_ = new QRadioButton(QStringLiteral("Driver"), this);
    driver_->setObjectName(QStringLiteral("rb_driver"));
    (g.db_use_alias ? alias_ : driver_)->setChecked(true);
    table_ = remembered_combo(QStringLiteral("cbx_table"), remembered_tables(), g.db_table, this);
    params_ = new QPlainTextEdit(g.db_params.join(QLatin1Char('\n')), this);
    params_->setObjectName(QStringLiteral("memo_params"));
    login_prompt_ =
        new QCheckBox(QStringLiteral("richiedi parametri di connessione all'utente"), this);
    login_prompt_->setObjectName(QStringLiteral("cb_login_prompt"));
    login_prompt_->setChecked(g.login_prompt);

    auto* kind = new QHBoxLayout;
    kind->addWidget(alias_);
    kind->addWidget(driver_);
    auto* table_row = new QHBoxLayout;
    table_row->addWidget(table_, 1);
    QPushButton* browse_button = button(QStringLiteral("btn_browse"), QStringLiteral("..."), this);
    table_row->addWidget(browse_button);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Driver / alias"), name_);
    form->addRow(QString(), kind);
    form->addRow(QStringLiteral("Tavola / file"), table_row);
    form->addRow(QStringLiteral("Parametri di connessione"), params_);
    form->addRow(QString(), login_prompt_);

    QPushButton* ok = button(QStringLiteral("btn_ok"), QStringLiteral("OK"), this);
    QPushButton* disable_button =
        button(QStringLiteral("btn_disable"), QStringLiteral("disabilita"), this);
    QPushButton* help = button(QStringLiteral("btn_help"), QStringLiteral("Aiuto"), this);
    QPushButton* cancel = button(QStringLiteral("btn_cancel"), QStringLiteral("Annulla"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(disable_button);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    QObject::connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    QObject::connect(disable_button, &QPushButton::clicked, this, [this] { disable(); });
    QObject::connect(help, &QPushButton::clicked, this, [] {
        // An empty function may have been installed, and calling one throws
        // std::bad_function_call.
        if (help_opener())
            help_opener()(help_topic);
    });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(browse_button, &QPushButton::clicked, this, [this] { browse(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    QObject::connect(f9, &QShortcut::activated, this, [this] { confirm(); });
    auto* alt_f5 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F5), this);
    // The exclusive or flips only the maximized bit, so the same key enlarges the window and
    // brings it back.
    QObject::connect(alt_f5, &QShortcut::activated, this,
                     [this] { setWindowState(windowState() ^ Qt::WindowMaximized); });
}

// The chosen path only lands in the table field; it reaches the report when the dialog is
// confirmed. The second filter lets files with other extensions be picked too.
void connection_dialog::browse() {
    QFileDialog files(this, QStringLiteral("Tavola dBase"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setNameFilters(
        {QStringLiteral("files dBase (*.dbf)"), QStringLiteral("tutti i files (*)")});
    files.setFileMode(QFileDialog::ExistingFile);
    if (exec_dialog(files) == QDialog::Accepted && !files.selectedFiles().isEmpty())
        table_->setEditText(files.selectedFiles().front());
}

// Applies the settings and connects at once, because the connection is made with what was just
// applied. A failure is reported here and comes back as false, so callers need no message of their
// own. An Abandon is passed on untouched and must be caught before the general handler, which
// would otherwise show it as a wrong driver.
bool connection_dialog::connect_db_morvane(const QString& name, bool use_alias,
                                           const QStringList& params, bool login_prompt) {
    try {
        apply_connection(login_prompt, name, use_alias, params);
        db_morvane_connection().connect();
        return true;
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Driver non corretto"), caption, mb::icon_error);
        return false;
    }
}

// Every return before accept() keeps the dialog open with the entries as typed. Either a name or a
// table is enough to go on; with both empty there is nothing to read from.
void connection_dialog::confirm() {
    const QString name = name_->currentText().trimmed().toLower();
    const QString table = kept_table_name(table_->currentText());
    const QStringList params = cleaned_param_lines(params_->toPlainText());
    const bool use_alias = alias_->isChecked();
    const bool prompt = login_prompt_->isChecked();
    if (name.isEmpty() && table.isEmpty()) {
        show_message(QStringLiteral("E' necessario specificare il tipo di driver e/o l'alias e/o "
                                    "la tavola da cui leggere i dati"),
                     caption, mb::icon_information);
        return;
    }
    // With the prompt box unchecked, a failed attempt is repeated once with the login prompt on,
    // so that the user can supply what the parameters lack. With the box checked the first attempt
    // already prompted, and its failure is final. Without a name no connection is tried.
    if (!name.isEmpty() && !connect_db_morvane(name, use_alias, params, prompt) &&
        (prompt || !connect_db_morvane(name, use_alias, params, true)))
        return;
    // Opening and closing the table proves that it can be read. In report mode this check is
    // skipped. Without a connection name the table is opened under an empty database name.
    if (!g_.report_mode) {
        try {
            Table t(name.isEmpty() ? QString() : QStringLiteral("db_morvane"), table);
            t.open();
            t.close();
        } catch (const Abandon&) {
            throw;
        } catch (...) {
            show_error(QStringLiteral("Driver OK, ma tavola non riconosciuta"), caption,
                       mb::icon_error);
            return;
        }
    }
    // With a name, the connection attempt has already applied these settings. Without one it never
    // ran, so the old name has to be cleared and the other two stored here.
    if (name.isEmpty()) {
        g_.db_alias_or_driver.clear();
        g_.db_use_alias = use_alias;
        g_.db_params = params;
    }
    g_.db_table = table;
    // Stores the state of the check box, also when the connection succeeded only on the prompting
    // second attempt.
    g_.login_prompt = prompt;
    changed_ = true;
    try {
        remember_connection(name, table);
    } catch (const Error&) {
        // The remembered lists are a convenience: an unwritable INI file loses them only.
    }
    accept();
}

// Anything but a Yes leaves the report and the dialog as they were. The alias choice and the
// parameter lines are kept, as only the name and the table are cleared.
void connection_dialog::disable() {
    const int reply =
        ui().message_box(QStringLiteral("Vuoi veramente disabilitare il collegamento al database?"),
                         job_caption(), mb::yes_no_cancel | mb::icon_question);
    if (reply != answer::yes)
        return;
    g_.db_alias_or_driver.clear();
    g_.db_table.clear();
    changed_ = true;
    accept();
}

void edit_connection() {
    Tglobale& g = globale();
    connection_dialog dialog(g);
    const bool changed = exec_dialog(dialog) == QDialog::Accepted && dialog.changed();
    // Looks at the settings as they stand after the dialog, so it also disconnects when the dialog
    // was cancelled and the report had no database name.
    if (g.db_alias_or_driver.trimmed().isEmpty())
        g.db_morvane->disconnect(false);
    // After "disabilita" the table is empty, so the link dialog is skipped while the report is
    // still marked modified.
    if (changed && !g.db_table.trimmed().isEmpty())
        run_link_dialog();
    if (changed)
        g.set_modified(true);
}

} // namespace morv
