/*
 * Links the fields of the report's table to the variable labels of the current page, and chooses
 * the main code field and the fields that carry an index. prepare() has to succeed before the
 * dialog is used: it fills fields_ and marked_, which share the row numbers of the field list, and
 * variables_, which shares those of the variable list. The row handlers index straight into these
 * vectors. Links and the main code take effect at once, while index marks wait in marked_ until
 * confirm() compares them with the table. updating_ mutes the handlers while the code itself moves
 * a selection or the check box.
 */
#include "link_dialog.h"

#include "data/table.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace morv {

namespace {

const QString caption = QStringLiteral("Collegamento a database");

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a list would
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Only builds the widgets; the lists stay empty until prepare() has read the table and the page.
link_dialog::link_dialog(Tglobale& g, QWidget* parent) : QDialog(parent), g_(g) {
    setWindowTitle(QStringLiteral("Collegamento database <--> etichetta"));
    setObjectName(QStringLiteral("dlg_collegamento"));
    field_list_ = new QListWidget(this);
    field_list_->setObjectName(QStringLiteral("lb_fields"));
    variable_list_ = new QListWidget(this);
    variable_list_->setObjectName(QStringLiteral("lb_variables"));
    index_ = new QCheckBox(QStringLiteral("campo con indice"), this);
    index_->setObjectName(QStringLiteral("cb_index"));
    main_code_ = new QLabel(this);
    main_code_->setObjectName(QStringLiteral("lbl_main_code"));
    QPushButton* main_code =
        button(QStringLiteral("btn_main_code"), QStringLiteral("codice principale"), this);
    QPushButton* ok = button(QStringLiteral("btn_ok"), QStringLiteral("OK"), this);
    QPushButton* cancel = button(QStringLiteral("btn_cancel"), QStringLiteral("Annulla"), this);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Campi del database"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Variabili"), this), 0, 1);
    lists->addWidget(field_list_, 1, 0);
    lists->addWidget(variable_list_, 1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(main_code);
    options->addWidget(main_code_, 1);
    options->addWidget(index_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // currentRowChanged and toggled also fire when the code sets the row or the check box, so the
    // handlers behind them test updating_ first.
    QObject::connect(field_list_, &QListWidget::currentRowChanged, this,
                     [this](int row) { choose_field(row); });
    QObject::connect(variable_list_, &QListWidget::currentRowChanged, this,
                     [this](int row) { choose_variable(row); });
    QObject::connect(main_code, &QPushButton::clicked, this, [this] { make_main_code(); });
    QObject::connect(index_, &QCheckBox::toggled, this, [this](bool on) { mark_index(on); });
    QObject::connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    QObject::connect(f9, &QShortcut::activated, this, [this] { confirm(); });
}

// Defined here because the header only forward-declares Table, and unique_ptr needs the complete
// type to delete it.
link_dialog::~link_dialog() = default;

// Meant to run once per dialog: it appends to fields_, marked_ and variables_ without clearing
// them, so a second run would list everything twice.
bool link_dialog::prepare() {
    const QString database =
        g_.db_alias_or_driver.trimmed().isEmpty() ? QString() : QStringLiteral("db_morvane");
    try {
        table_ = std::make_unique<Table>(database, g_.db_table);
        table_->open();
    } catch (const Abandon&) {
        // Abandon has to get past the catch-all below, which would otherwise report it as a
        // database error.
        throw;
    } catch (...) {
        show_error(QStringLiteral("Impossibile collegarsi al database specificato"), caption,
                   mb::icon_error);
        return false;
    }
    try {
        const FieldList& columns = table_->fields();
        for (int i = 0; i < columns.count(); ++i) {
            const QString name = columns.at(i).name();
            // Fields whose name starts with XXX in either case stay out of the dialog: "xxx_note"
            // is skipped, "note_xxx" is listed.
            if (!name.toUpper().startsWith(QStringLiteral("XXX")))
                fields_.append(name);
        }
        table_->close();
        table_->refresh_index_defs();
        // Each mark starts as the index state found in the table, so a field the user never
        // touches raises no question in confirm().
        for (const QString& field : fields_)
            marked_.push_back(table_->find_index(field) != nullptr);

        const cl_logical_page& page = current_page();
        // The objects of a page are numbered from 1 up to and including object_count.
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* record = record_at(page, i);
            label_obj* variable = record ? record->as_label() : nullptr;
            if (!variable || variable->text_kind != kind::variabile)
                continue;
            // An unlinked variable is tied to the field that bears its caption, whatever the case:
            // caption "prezzo" and field "Prezzo" give the column "PREZZO". A variable that
            // already has a column keeps it, even if the table has no such field. The report
            // counts as modified only when a link is made.
            if (variable->column_text.trimmed().isEmpty())
                for (const QString& field : fields_)
                    if (field.compare(variable->caption, Qt::CaseInsensitive) == 0) {
                        variable->column_text = field.toUpper();
                        mark_report_modified();
                    }
            variables_.push_back(variable);
        }
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante il collegamento al database specificato"),
                   caption, mb::icon_error);
        return false;
    }
    updating_ = true;
    field_list_->addItems(fields_);
    for (const label_obj* variable : variables_)
        variable_list_->addItem(variable->caption);
    main_code_->setText(g_.default_code_field);
    updating_ = false;
    return true;
}

// Tells the mark as it stands in the dialog, not the index in the table. The name must match in
// case too; an unknown field gives false.
bool link_dialog::index_marked(const QString& field) const {
    const qsizetype at = fields_.indexOf(field);
    return at >= 0 && marked_[std::size_t(at)];
}

QString link_dialog::chosen_field() const {
    const int row = field_list_->currentRow();
    return row >= 0 && row < fields_.size() ? fields_[row] : QString();
}

// Shows the link of the chosen variable by moving the field list to its column. With fields CODICE
// and PREZZO, the column "prezzo" selects row 1; a column that matches no field leaves at at -1,
// which clears the selection and the check box.
void link_dialog::choose_variable(int row) {
    if (updating_ || row < 0 || row >= int(variables_.size()))
        return;
    const QString column = variables_[std::size_t(row)]->column_text;
    // Without this, setCurrentRow would run choose_field, and merely looking at a variable linked
    // as "prezzo" would rewrite it as "PREZZO" and mark the report modified.
    updating_ = true;
    int at = -1;
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(column, Qt::CaseInsensitive) == 0)
            at = i;
    field_list_->setCurrentRow(at);
    index_->setChecked(at >= 0 && marked_[std::size_t(at)]);
    updating_ = false;
}

// Shows the index mark of the field, then links the field to the chosen variable. With no variable
// chosen it stops after the mark, so fields can be browsed and marked without linking anything.
void link_dialog::choose_field(int row) {
    if (updating_ || row < 0 || row >= fields_.size())
        return;
    updating_ = true;
    index_->setChecked(marked_[std::size_t(row)]);
    updating_ = false;
    const int variable = variable_list_->currentRow();
    if (variable < 0 || variable >= int(variables_.size()))
        return;
    const QString column = fields_[row].toUpper();
    // Picking the field a variable already has must not mark the report as modified.
    if (variables_[std::size_t(variable)]->column_text != column) {
        variables_[std::size_t(variable)]->column_text = column;
        mark_report_modified();
    }
}

void link_dialog::make_main_code() {
    const QString field = chosen_field();
    if (field.isEmpty()) {
        show_message(QStringLiteral(
                         "Seleziona un campo del database prima di definirlo come codice default"),
                     job_caption(), mb::icon_information);
        return;
    }
    // Stored in upper case, like the columns of the variables.
    g_.default_code_field = field.toUpper();
    main_code_->setText(g_.default_code_field);
    g_.set_modified(true);
}

// Only records the wish in marked_; the table is not touched before confirm().
void link_dialog::mark_index(bool on) {
    if (updating_)
        return;
    const int row = field_list_->currentRow();
    if (row >= 0 && row < fields_.size())
        marked_[std::size_t(row)] = on;
}

void link_dialog::confirm() {
    try {
        // Read again so that the marks are compared with the indexes the table has now, not with
        // those seen by prepare().
        table_->refresh_index_defs();
        for (int i = 0; i < fields_.size(); ++i) {
            const QString& field = fields_[i];
            const bool has_index = table_->find_index(field) != nullptr;
            // Only a difference raises a question: marked without an index asks to create it,
            // unmarked with an index asks to delete it.
            if (marked_[std::size_t(i)] == has_index)
                continue;
            const QString question =
                (has_index ? QStringLiteral("Vuoi eliminare l'indice per il campo <")
                           : QStringLiteral("Vuoi creare l'indice per il campo <")) +
                field + QStringLiteral(">?");
            const int reply =
                ui().message_box(question, job_caption(), mb::yes_no_cancel | mb::icon_question);
            // Cancelling keeps the dialog open, but indexes already created or deleted in this
            // loop stay so; the next OK compares all fields afresh.
            if (reply == answer::cancel || reply == answer::closed)
                return;
            // "No" skips this field alone and goes on with the next one.
            if (reply != answer::yes)
                continue;
            if (has_index)
                table_->delete_index(field);
            else
                table_->add_index(field, {field});
        }
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante il collegamento al database specificato"),
                   caption, mb::icon_error);
        return;
    }
    accept();
}

// False covers both a failed prepare(), which has already shown its error, and a dialog the user
// cancelled.
bool run_link_dialog() {
    link_dialog dialog(globale());
    if (!dialog.prepare())
        return false;
    return exec_dialog(dialog) == QDialog::Accepted;
}

} // namespace morv
