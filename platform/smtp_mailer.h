#pragma once
// Sending e-mail by SMTP submission (libcurl): a plain-text body in UTF-8 and any number
// of file attachments. The server comes from "MORVANE.INI", section "mail":
//   host, port (default 25), sender, tls (none / starttls / ssl), user, password_file,
//   error_recipient (where the error dialog sends its reports).
// The password is never kept in MORVANE.INI: it comes from the environment variable
// MORVANE_SMTP_PASSWORD or from the file named by "password_file", which must be readable
// by its owner alone. It is never logged.

#include <QString>
#include <QStringList>

namespace morv {

enum class MailTls { none, starttls, ssl };

struct MailSettings {
    QString host;
    int port = 25;
    QString sender;
    MailTls tls = MailTls::none;
    QString user;
    QString password_file;
    QString error_recipient;
};

// Reads section "mail" of MORVANE.INI. Throws morv::Error for an unknown "tls" value,
// a bad port, or a "password" key (a password written there in clear is refused).
MailSettings read_mail_settings();

// The SMTP password for settings.user: MORVANE_SMTP_PASSWORD, else the first line of the
// password file; empty when neither is set. Throws morv::Error when the file cannot be
// read or can be read by group or others.
QString smtp_password(const MailSettings& settings);

struct MailMessage {
    QString sender_name;    // optional display name
    QString sender_address; // empty: the settings' sender
    QStringList to;
    QStringList cc;
    QStringList bcc; // envelope only, never in the headers
    QString subject;
    QString body;
    QStringList attachments; // file paths; each goes with its file name
};

// The subject as a header value: ASCII as it is, anything else as RFC 2047 encoded words
// (UTF-8, base64). Line breaks become blanks.
QByteArray encode_header_text(const QString& text);

// Sends the message; throws morv::Error("Invio della posta non riuscito: ...") on any
// failure (settings, addresses, attachments, the server's answer).
void send_mail(const MailMessage& message, const MailSettings& settings);
// The same with read_mail_settings().
void send_mail(const MailMessage& message);

// Sends an error report (the error dialog's text) to the settings' "error_recipient";
// returns that address. Throws like send_mail, also when no recipient is set.
QString send_error_report(const QString& subject, const QString& body);

} // namespace morv
