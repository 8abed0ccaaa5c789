/*
 * Shows a prepared e-mail for editing and copies the edited text back into the caller's request.
 * show_mail_edit() drives it: the constructor fills the widgets from the request, send_clicked()
 * accepts only when there is a recipient, and read_into() runs only after acceptance. A cancelled
 * dialog therefore leaves the request as it was.
 */
#include "mail_edit_dialog.h"

#include "model/jobs.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morv {

Tdlg_mail_edit::Tdlg_mail_edit(const mail_edit_request& request, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Invio e-mail"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    sender_ = new QLineEdit(request.sender, this);
    sender_->setObjectName(QStringLiteral("str_mittente"));
    // The placeholder is visible only while the field is empty; read_into() then returns an empty
    // sender, not this text.
    sender_->setPlaceholderText(QStringLiteral("il mittente di MORVANE.INI"));
    recipients_ = new QPlainTextEdit(request.recipients, this);
    recipients_->setObjectName(QStringLiteral("str_destinatari"));
    recipients_->setToolTip(
        QStringLiteral("Un indirizzo per riga; \"CC:\" o \"BCC:\" davanti per le copie"));
    subject_ = new QLineEdit(request.subject, this);
    subject_->setObjectName(QStringLiteral("str_oggetto"));
    body_ = new QPlainTextEdit(request.body, this);
    body_->setObjectName(QStringLiteral("str_testo"));
    attachments_ = new QListWidget(this);
    attachments_->setObjectName(QStringLiteral("lst_allegati"));
    for (const QString& file : request.attachments) {
        // The list shows the bare file name and the tooltip the full path: "out/page1.jpg" appears
        // as "page1.jpg".
        auto* item = new QListWidgetItem(QFileInfo(file).fileName(), attachments_);
        item->setToolTip(file);
    }
    form->addRow(QStringLiteral("Mittente"), sender_);
    form->addRow(QStringLiteral("Destinatari"), recipients_);
    form->addRow(QStringLiteral("Oggetto"), subject_);
    form->addRow(QStringLiteral("Testo"), body_);
    form->addRow(QStringLiteral("Allegati"), attachments_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* send = new QPushButton(QStringLiteral("Invia"), this);
    send->setObjectName(QStringLiteral("btn_invia"));
    // Enter in the sender or subject line presses this button; in the two multi-line fields it
    // starts a new line.
    send->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("btn_annulla"));
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(send, &QPushButton::clicked, this, [this] { send_clicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 520);
}

// Blanks and empty lines count as no recipient. Nothing else about the addresses is checked here.
void Tdlg_mail_edit::send_clicked() {
    // A message without a recipient would only fail at the server.
    if (recipients_->toPlainText().trimmed().isEmpty()) {
        show_message(QStringLiteral("Indica almeno un destinatario"), job_caption(),
                     mb::icon_information);
        recipients_->setFocus();
        return;
    }
    accept();
}

// The attachments are not read back, since the dialog only displays them; the request keeps its
// own list.
void Tdlg_mail_edit::read_into(mail_edit_request& request) const {
    request.sender = sender_->text();
    request.recipients = recipients_->toPlainText();
    request.subject = subject_->text();
    request.body = body_->toPlainText();
}

bool show_mail_edit(mail_edit_request& request) {
    Tdlg_mail_edit dialog(request);
    if (exec_dialog(dialog) != QDialog::Accepted)
        return false;
    dialog.read_into(request);
    return true;
}

} // namespace morv
