/*
 * Lets the user write an SQL statement with the catalogue's tables and columns in view, then check
 * it or run it. The constructor of Tdlg_free_query builds the window and loads the table list; a
 * click on a table then loads its columns. Buttons and function keys lead to the same two methods,
 * check_syntax and execute_query, and both hand the editor's text to run_statement. That function
 * alone turns a failing statement into a message, so its callers look only at the returned bool.
 * For a real run it builds a Tdlg_exec_qry, whose model is created from the statement, and shows
 * it modally.
 */
#include "print_ui/query/free_query.h"

#include "data/catalogue/catalogue.h"
#include "data/catalogue/result_pages.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace morv {

namespace {

const QString queries_caption = QStringLiteral("Creazione queries");
const QString run_caption = QStringLiteral("Interrogazione libera");
const QString tables_unreadable =
    QStringLiteral("Impossibile leggere le tabelle disponibili sul database");

// Auto-default is switched off because push buttons in a QDialog have it on, and Enter would then
// press whichever button had the focus last. With it off, only the button marked with setDefault
// answers Enter.
QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A list under its heading, the heading's mnemonic giving it the focus.
QVBoxLayout* headed(const QString& heading, QWidget* list, QWidget* parent) {
    auto* label = new QLabel(heading, parent);
    label->setBuddy(list);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    // The stretch of 1 gives spare height to the list, so the heading keeps its natural size.
    column->addWidget(list, 1);
    return column;
}

// The parent owns the shortcut and is also the context of the connection, so an action that
// captures the dialog cannot run after the dialog is gone.
void add_shortcut(QWidget* parent, const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, parent);
    QObject::connect(shortcut, &QShortcut::activated, parent, std::move(action));
}

} // namespace

Tdlg_free_query::Tdlg_free_query(QString database_name, QWidget* parent)
    : QDialog(parent), database_name_(std::move(database_name)) {
    setObjectName(QStringLiteral("Tdlg_free_query"));
    setWindowTitle(QStringLiteral("Generazione interrogazioni database"));

    sql_ = new QPlainTextEdit(
        QStringLiteral("SELECT * FROM\nWHERE\n\nORDER BY"), this);
    sql_->setObjectName(QStringLiteral("sql"));
    // Long lines scroll sideways instead of wrapping, so the line breaks on screen are those of
    // the statement.
    sql_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* sql_label = new QLabel(QStringLiteral("interrogazione &SQL"), this);
    sql_label->setBuddy(sql_);

    QPushButton* ok = button(QStringLiteral("btn_ok"), QStringLiteral("F9 &Esegui query"), this);
    // Enter runs the query only when the focused widget does not use the key itself; in the editor
    // it still starts a new line.
    ok->setDefault(true);
    QPushButton* check =
        button(QStringLiteral("btn_check_syntax"), QStringLiteral("F5 &Verifica sintassi"), this);
    QPushButton* cancel = button(QStringLiteral("btn_cancel"), QStringLiteral("ESC &Chiudi"), this);

    tables_ = new QListWidget(this);
    tables_->setObjectName(QStringLiteral("lb_tables"));
    fields_ = new QListWidget(this);
    fields_->setObjectName(QStringLiteral("lb_fields"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* lists = new QHBoxLayout;
    lists->addLayout(headed(QStringLiteral("&Tabelle"), tables_, this));
    lists->addLayout(headed(QStringLiteral("&Campi"), fields_, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sql_label);
    layout->addWidget(sql_, 1);
    layout->addLayout(buttons);
    // Same stretch as the editor, so the two share the spare height equally.
    layout->addLayout(lists, 1);

    QObject::connect(ok, &QPushButton::clicked, this, [this] { execute_query(); });
    QObject::connect(check, &QPushButton::clicked, this, [this] { check_syntax(); });
    // Only the click is connected: QDialog already rejects on Escape, so that key needs no
    // shortcut here.
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(tables_, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { choose_table(item->text()); });
    // "F5" and "F9" in the button texts are plain labels; these shortcuts make the keys work.
    add_shortcut(this, QKeySequence(Qt::Key_F5), [this] { check_syntax(); });
    add_shortcut(this, QKeySequence(Qt::Key_F9), [this] { execute_query(); });
    // The exclusive or flips only the maximized bit, so the same keys maximize and restore and
    // other state bits stay as they are.
    add_shortcut(this, QKeySequence(Qt::ALT | Qt::Key_F5),
                 [this] { setWindowState(windowState() ^ Qt::WindowMaximized); });

    // Comes last because it writes into tables_, which must exist by then.
    fill_tables();
}

// No exception leaves this method, so the window opens and the editor can be used even when the
// catalogue cannot be read. An Abandon ends it without a message.
void Tdlg_free_query::fill_tables() {
    try {
        // Read before clear(), so a failure leaves the list as it was.
        const QStringList names = catalogue_tables(database_name_);
        tables_->clear();
        tables_->addItems(names);
    } catch (const Abandon&) {
    } catch (...) {
        show_message(tables_unreadable, queries_caption, mb::icon_error);
    }
}

// Replaces the field list only once the new columns are in hand; on Abandon, an error or an
// unrecognised table the previous fields stay.
void Tdlg_free_query::choose_table(const QString& table) {
    std::optional<QStringList> columns;
    try {
        columns = catalogue_columns(database_name_, table);
    } catch (const Abandon&) {
        return;
    } catch (...) {
        show_message(tables_unreadable, queries_caption, mb::icon_error);
        return;
    }
    // No value means the table was not recognised, and table "ABC" gives "Tabella <ABC> non
    // riconosciuta". A present but empty list is accepted and just empties lb_fields.
    if (!columns) {
        show_message(QStringLiteral("Tabella <") + table + QStringLiteral("> non riconosciuta"),
                     queries_caption, mb::icon_error);
        return;
    }
    fields_->clear();
    fields_->addItems(*columns);
}

void Tdlg_free_query::check_syntax() {
    if (run_statement(database_name_, sql_->toPlainText(), true, this))
        show_message(QStringLiteral("OK!"), queries_caption, mb::icon_information);
}

// The text is read once so that the statement checked is the one run. When the check fails the
// second call is skipped, and the user sees a single message.
void Tdlg_free_query::execute_query() {
    const QString text = sql_->toPlainText();
    if (run_statement(database_name_, text, true, this))
        run_statement(database_name_, text, false, this);
}

Tdlg_exec_qry::Tdlg_exec_qry(const QString& database_name, const QString& sql, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Tdlg_exec_qry"));
    setWindowTitle(run_caption);
    // May throw when the statement fails; that leaves the constructor before anything is shown,
    // and run_statement catches it.
    rows_ = new result_pages(database_name, sql, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(rows_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setShowGrid(true);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Row height follows the font: a font height of 15 gives rows of 21 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    setWindowState(Qt::WindowMaximized);
}

// Nothing to free by hand: the model and the grid were created with this dialog as parent, and
// QObject deletes them.
Tdlg_exec_qry::~Tdlg_exec_qry() = default;

// True means the check passed or the result window was shown and closed. False follows a message,
// except for Abandon, which is silent.
bool run_statement(const QString& database_name, const QString& sql, bool check_only,
                   QWidget* parent) {
    // Declared outside the try block so that the window outlives it and can be shown below.
    std::unique_ptr<Tdlg_exec_qry> window;
    try {
        if (check_only) {
            check_statement(database_name, sql);
            return true;
        }
        window = std::make_unique<Tdlg_exec_qry>(database_name, sql, parent);
    } catch (const Abandon&) {
        return false;
    } catch (...) {
        show_error(QStringLiteral("Errore durante l'esecuzione del comando SQL."), run_caption,
                   mb::icon_error);
        return false;
    }
    // Outside the try block on purpose of scope: an exception thrown while the window is open goes
    // to the caller and is not reported here as a failed statement.
    exec_dialog(*window);
    return true;
}

// The dialog lives only for this call, so each opening starts from the SQL template and reads the
// table list again.
void open_free_query(const QString& database_name, QWidget* parent) {
    Tdlg_free_query dialog(database_name, parent);
    exec_dialog(dialog);
}

} // namespace morv
