/*
 * Asks one question with a radio button for each answer and gives the chosen one back as a number
 * counted from 1. The button group's ids are those numbers, and both reading and presetting a
 * choice go through them. 0 stands for no valid choice throughout, and OK does not close the
 * dialog while that is the answer.
 */
#include "style_choice_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morv {

style_choice_dialog::style_choice_dialog(const QString& title, const QString& text,
                                         const QStringList& choices,
                                         const std::vector<bool>& enabled, int preselected,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("style_choice_dialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(text, this);
    question->setObjectName(QStringLiteral("txt_domanda"));
    layout->addWidget(question);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < choices.size(); ++i) {
        auto* b = new QRadioButton(choices[i], this);
        b->setObjectName(QStringLiteral("rb_scelta_%1").arg(i + 1));
        // An answer without an entry in enabled counts as disabled.
        b->setEnabled(i < int(enabled.size()) && enabled[i]);
        group_->addButton(b, i + 1);
        layout->addWidget(b);
    }
    // Has to follow the loop, because the button is looked up by its id in the group.
    set_choice(preselected);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Nothing may be checked yet, for instance when the preselected answer is disabled; the
        // dialog then simply stays open.
        if (choice() != 0)
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int style_choice_dialog::choice() const {
    QAbstractButton* b = group_->checkedButton();
    // A checked button that has been disabled since doesn't count as an answer.
    return b && b->isEnabled() ? group_->id(b) : 0;
}

void style_choice_dialog::set_choice(int choice) {
    // An unknown number, 0 included, or a disabled answer leaves the present choice as it is.
    if (QAbstractButton* b = group_->button(choice); b && b->isEnabled())
        b->setChecked(true);
}

} // namespace morv
