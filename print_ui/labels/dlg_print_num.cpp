/*
 * Asks for a number of copies and hands it back in the request. One parsing method decides
 * everything: it enables OK on each edit, guards the acceptance and supplies the result, so the
 * three cannot disagree.
 */
#include "dlg_print_num.h"

#include "print/labels/label_ports.h"

#include "platform_ui/dialog_host.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace morv {

Tdlg_print_num::Tdlg_print_num(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Tdlg_print_num"));
    setWindowTitle(QStringLiteral("Stampa"));
    auto* form = new QFormLayout(this);
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("number"));
    auto* label = new QLabel(QStringLiteral("n° di copie"), this);
    label->setBuddy(number_);
    form->addRow(label, number_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("btn_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btn_cancel"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Checked again here, so acceptance does not rest on the button's enabled state alone.
        if (count() > 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(number_, &QLineEdit::textChanged, this, &Tdlg_print_num::typed);
    // The field starts empty and no change signal has come yet, so this first call disables OK.
    typed();
}

int Tdlg_print_num::count() const {
    // Nine digits at most keep the value within an int: 999999999 fits, while ten digits could
    // overflow. Signs and decimals fail to match, and "0" matches but yields 0, which callers
    // treat like no number.
    static const QRegularExpression whole(QStringLiteral("^\\s*[0-9]{1,9}\\s*$"));
    if (!whole.match(number_->text()).hasMatch())
        return 0;
    return number_->text().trimmed().toInt();
}

void Tdlg_print_num::typed() {
    ok_->setEnabled(count() > 0);
}

bool show_print_count(print_count_request& request) {
    Tdlg_print_num dialog(nullptr);
    const bool accepted = exec_dialog(dialog) == QDialog::Accepted;
    request.count = accepted ? dialog.count() : 0;
    return accepted;
}

} // namespace morv
