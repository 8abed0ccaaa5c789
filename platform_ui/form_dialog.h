#pragma once
// The small form behind Interaction::edit_form: one labelled line edit per field, each
// limited to the field's length, with "OK" and "Annulla".

#include "support/interaction.h"

#include <QDialog>

#include <vector>

class QLineEdit;

namespace morv {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    FormDialog(const QString& title, const std::vector<FormField>& fields,
               QWidget* parent = nullptr);

    // The line edits, in the fields' order (borrowed; the dialog owns them).
    const std::vector<QLineEdit*>& editors() const { return editors_; }
    // Copies the edited texts into the fields.
    void write_back(std::vector<FormField>& fields) const;

private:
    std::vector<QLineEdit*> editors_;
};

} // namespace morv
