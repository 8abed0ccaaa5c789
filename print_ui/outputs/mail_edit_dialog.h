#pragma once
// The e-mail edit dialog: where the user completes the print window's message before it
// is sent (the answer to mail_edit_request).

#include "print/outputs/page_mail.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace morv {

class Tdlg_mail_edit : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_mail_edit(const mail_edit_request& request, QWidget* parent = nullptr);
    // The fields as edited.
    void read_into(mail_edit_request& request) const;

private:
    void send_clicked();

    QLineEdit* sender_ = nullptr;
    QPlainTextEdit* recipients_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    QListWidget* attachments_ = nullptr;
};

// The window of the port: true when the user pressed "Invia".
bool show_mail_edit(mail_edit_request& request);

} // namespace morv
