/*
 * Builds one line edit per field in the given order and, when asked, copies the texts back by the
 * same index.
 */
#include "form_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morv {

FormDialog::FormDialog(const QString& title, const std::vector<FormField>& fields, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const FormField& field : fields) {
        auto* edit = new QLineEdit(this);
        // A limit of 0 or less leaves QLineEdit's own. A longer starting value is cut: "abcde"
        // with a limit of 3 shows "abc", and write_back returns that.
        if (field.max_length > 0)
            edit->setMaxLength(field.max_length);
        if (field.secret)
            edit->setEchoMode(QLineEdit::Password);
        edit->setText(field.value);
        form->addRow(field.label, edit);
        editors_.push_back(edit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void FormDialog::write_back(std::vector<FormField>& fields) const {
    // Pairs by position, so pass the fields in the constructor's order; any beyond the editors
    // keep their values. The dialog's result is not consulted here.
    for (std::size_t i = 0; i < fields.size() && i < editors_.size(); ++i)
        fields[i].value = editors_[i]->text();
}

} // namespace morv
