#pragma once
// E-mail of the print window (TMAPIMail): the page images sent as attachments by the
// platform layer's SMTP sender. With the edit flag the message is first shown in the
// edit dialog (a typed port answered by print_ui), where the user completes and sends it.

#include "support/interaction.h"

#include <QString>
#include <QStringList>

namespace morv {

// The edit dialog: sender, recipients (one per line, "CC:" and "BCC:" prefixes), subject,
// body and the attachment list; "Invia" confirms with the fields as edited, "Annulla"
// sends nothing.
struct mail_edit_request : window_request {
    QString sender;
    QString recipients; // one per line
    QString subject;
    QString body;
    QStringList attachments; // shown, not edited
};

// Recipients one per line: "CC:" or "BCC:" in any case before an address makes a carbon
// copy or a blind copy (the prefix removed); blank lines are skipped.
struct mail_recipients {
    QStringList to;
    QStringList cc;
    QStringList bcc;
};
mail_recipients split_recipients(const QStringList& lines);

class TMAPIMail {
public:
    QString sender_name;
    QString sender_address; // empty: MORVANE.INI's sender
    QString subject;
    QString body;
    QStringList recipients;
    QStringList attachments;
    bool show_edit_dialog = true;
    // 0 sent, 1 cancelled by the user, 2 failed (last_error says why).
    int last_result = 0;
    QString last_error;

    // True when the server accepted the message. Failures are not shown here.
    bool send();
};

// The print window's mail: the images sent to the recipients (one per line); edit opens
// the edit dialog first. A failure is shown with the reason, the images are moved out of
// the temporary folder into a folder that stays, and the message says which.
bool send_page_images(const QStringList& files, const QString& recipients, bool edit);

// Where the images of a mail that could not be sent are kept: a new private folder in
// the system's temporary folder, which the program does not remove.
QString keep_unsent_images(const QStringList& files, QStringList& kept);

} // namespace morv
