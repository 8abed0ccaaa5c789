/*
 * Mails page images and, when sending fails, moves them to a folder of their own. send_page_images
 * fills a TMAPIMail, whose send() may first let the user edit the message, then sorts the
 * recipient lines and passes the result to send_mail. The outcome is left in last_result and
 * last_error, which decide whether the user sees a message and what it says.
 */
#include "page_mail.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "platform/smtp_mailer.h"
#include "support/error_messages.h"
#include "support/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace morv {

namespace {

// send() returns false for both cancelled and failed; send_page_images needs last_result to tell
// them apart.
enum mail_result { sent = 0, cancelled = 1, failed = 2 };

// Cuts by length alone, so the caller must have matched the prefix already; that lets "bcc:" and
// "Bcc:" lose the same four characters.
QString strip_prefix(const QString& line, const QString& prefix) {
    return line.mid(prefix.size()).trimmed();
}

// The subject of the print window's mail: the report's description, else its name.
QString report_subject() {
    if (Tglobale* g = globale_if_any()) {
        // A description made only of spaces counts as missing. For the file name only the last
        // suffix is dropped, so "vendite.2.abc" gives "vendite.2".
        if (!g->descrizione_report.trimmed().isEmpty())
            return g->descrizione_report.trimmed();
        if (!g->file_name.isEmpty())
            return QFileInfo(g->file_name).completeBaseName();
    }
    return QStringLiteral("Report");
}

} // namespace

// One line is one recipient, and it goes to the main list unless it starts with a prefix: "cc:
// Ufficio" adds "Ufficio" to the copies. Commas inside a line are not split.
mail_recipients split_recipients(const QStringList& lines) {
    mail_recipients r;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("BCC:"), Qt::CaseInsensitive))
            r.bcc << strip_prefix(line, QStringLiteral("BCC:"));
        else if (line.startsWith(QLatin1String("CC:"), Qt::CaseInsensitive))
            r.cc << strip_prefix(line, QStringLiteral("CC:"));
        else
            r.to << line;
    }
    return r;
}

bool TMAPIMail::send() {
    last_error.clear();
    // The message is built from local copies, so what the user edits goes into this mail without
    // changing the object's own fields. Attachments are not read back from the edit window.
    QString sender = sender_address;
    QStringList lines = recipients;
    QString mail_subject = subject, mail_body = body;
    if (show_edit_dialog) {
        mail_edit_request edit;
        edit.sender = sender_address;
        edit.recipients = recipients.join(QLatin1Char('\n'));
        edit.subject = subject;
        edit.body = body;
        edit.attachments = attachments;
        // A host without windows sends the message as it is.
        if (window_for(edit)) {
            if (!ui().ask(edit)) {
                // last_error stays empty here, since a cancelled mail has nothing to report.
                last_result = cancelled;
                return false;
            }
            sender = edit.sender.trimmed();
            lines = edit.recipients.split(QLatin1Char('\n'));
            mail_subject = edit.subject;
            mail_body = edit.body;
        }
    }
    const mail_recipients r = split_recipients(lines);
    MailMessage m;
    m.sender_name = sender_name;
    m.sender_address = sender;
    m.to = r.to;
    m.cc = r.cc;
    m.bcc = r.bcc;
    m.subject = mail_subject;
    m.body = mail_body;
    m.attachments = attachments;
    try {
        send_mail(m);
        last_result = sent;
        return true;
    } catch (const Error& e) {
        last_result = failed;
        last_error = e.text();
        return false;
    }
}

// Returns the new folder, or an empty string when it could not be made. Only files that arrived
// are added to kept, so the caller can compare the two counts.
QString keep_unsent_images(const QStringList& files, QStringList& kept) {
    QByteArray pattern =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/morvane-posta-XXXXXX"));
    // mkdtemp writes the final name over the X characters in place, so the folder name is read
    // from the pattern afterwards.
    if (!::mkdtemp(pattern.data()))
        return QString();
    const QString folder = QFile::decodeName(pattern);
    for (const QString& file : files) {
        const QString target = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        // The copy is tried when the file cannot be moved. Neither call overwrites, so a second
        // file with the same name is not added to kept.
        if (QFile::rename(file, target) || QFile::copy(file, target))
            kept << target;
    }
    return folder;
}

bool send_page_images(const QStringList& files, const QString& recipients, bool edit) {
    TMAPIMail mail;
    mail.recipients = recipients.split(QLatin1Char('\n'));
    mail.attachments = files;
    mail.subject = report_subject();
    mail.show_edit_dialog = edit;
    if (mail.send())
        return true;
    // The user's own cancel needs no message, and the images stay where they are.
    if (mail.last_result == cancelled)
        return false;
    QStringList kept;
    const QString folder = keep_unsent_images(files, kept);
    QString text = mail.last_error;
    // The new folder is named only when all the files reached it.
    if (!folder.isEmpty() && kept.size() == files.size())
        text += QStringLiteral("\r\n\r\nLe immagini non inviate sono nella cartella ") + folder;
    else
        text += QStringLiteral("\r\n\r\nLe immagini non inviate sono nella cartella ") +
                QFileInfo(files.value(0)).absolutePath() +
                QStringLiteral(", che sarà eliminata alla chiusura del programma");
    show_message(text, job_caption(), mb::icon_error);
    return false;
}

} // namespace morv
