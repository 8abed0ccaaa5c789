/*
 * Turns a MailMessage into one SMTP transfer made by libcurl, with settings read from the INI file
 * or handed in by the caller. send_mail wraps send_mail_unprefixed, which checks server, sender
 * and password first, then fills one curl handle step by step (connection, recipients, headers,
 * MIME parts) and runs it. Failures travel as Error, and the public functions put the common
 * Italian prefix in front once. libcurl keeps bare pointers to the recipient list, the header list
 * and the MIME tree, so their owners must live until perform_transfer returns. Addresses pass
 * checked_address before they reach a command or an address header.
 */
#include "smtp_mailer.h"

#include "ini_file.h"
#include "support/errors.h"
#include "support/secrets.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace morv {

namespace {

const QString mail_section = QStringLiteral("mail");

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Owns a curl_slist that grows at its end. The list stays null until the first append, so get()
// has to be called after the last append and not before the first.
class StringList {
public:
    void append(const QByteArray& text) {
        // curl_slist_append copies the text, so callers may pass temporaries. When it fails it
        // returns null and leaves the old list untouched, still owned by list_.
        curl_slist* head = curl_slist_append(list_.get(), text.constData());
        if (!head)
            throw Error(QStringLiteral("memoria insufficiente"));
        (void)list_.release(); // head is the same list, now one longer
        // Ownership was given up just before, because reset on a pointer still held would free the
        // very list that head points to.
        list_.reset(head);
    }
    curl_slist* get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, SlistDeleter> list_;
};

// curl_global_init has to come before the first easy handle, and call_once keeps two threads that
// send their first mail together from both running it.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A mailbox address we are willing to put into an SMTP command or a header: no blanks,
// no control characters, nothing that could end the command or start another address.
QByteArray checked_address(const QString& address) {
    // One @ with at least one permitted character on each side. Angle brackets, commas, semicolons
    // and quotes are refused because the address is later put between < and > and joined into
    // comma lists. Letters outside ASCII pass, which is why the result is UTF-8.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^[^\s<>()\[\],;:"@\x{00}-\x{1f}\x{7f}]+@[^\s<>()\[\],;:"@\x{00}-\x{1f}\x{7f}]+$)"));
    // Blanks around the address are forgiven, blanks inside it are not.
    const QString trimmed = address.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        throw Error(QStringLiteral("indirizzo non valido: \"%1\"").arg(trimmed));
    return trimmed.toUtf8();
}

// Gives the host in the form a URL needs. An IPv6 address may come with or without brackets: both
// ::1 and [::1] are reduced to ::1, checked, and returned as [::1], since the colons would
// otherwise run into the port. A name such as mail.example comes back unchanged.
QByteArray checked_host(const QString& host) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9.\-:]+$)"));
    QString bare = host.trimmed();
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    if (bare.isEmpty())
        throw Error(QStringLiteral(
            "nessun server di posta impostato (MORVANE.INI, sezione \"mail\", chiave \"host\")"));
    // The permitted set has no slash, @ or blank, so the host cannot change the other parts of the
    // URL that set_connection builds from it.
    if (!pattern.match(bare).hasMatch())
        throw Error(QStringLiteral("nome del server di posta non valido: \"%1\"").arg(host));
    return bare.contains(QLatin1Char(':')) ? "[" + bare.toLatin1() + "]" : bare.toLatin1();
}

// The name we give ourselves in EHLO.
QByteArray client_domain() {
    // A machine name with other characters, or an empty one, is replaced by localhost, because the
    // result goes into the URL path and into the Message-ID.
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9.\-]+$)"));
    const QString name = QSysInfo::machineHostName();
    return pattern.match(name).hasMatch() ? name.toLatin1() : QByteArray("localhost");
}

// True when the text can stand in a header as it is, which also makes toLatin1 lossless for the
// callers. Control characters count as not plain, tabs and line breaks among them. So does "=?",
// which opens an encoded word: a mail reader would try to decode text that was meant literally.
bool plain_ascii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return !text.contains(QLatin1String("=?"));
}

QByteArray mailbox_header(const QString& name, const QByteArray& address) {
    // simplified turns line breaks and runs of blanks into single blanks, so a display name cannot
    // begin a new header line. A name of blanks alone becomes empty and leaves the bare address.
    const QString display = name.simplified();
    if (display.isEmpty())
        return address;
    static const QRegularExpression atom(QStringLiteral(R"(^[A-Za-z0-9 !#$%&'*+\-/=?^_`{|}~.]+$)"));
    QByteArray phrase;
    if (plain_ascii(display) && atom.match(display).hasMatch())
        phrase = "\"" + display.toLatin1() + "\"";
    else
        phrase = encode_header_text(display);
    return phrase + " <" + address + ">";
}

// Checks each address again and joins them with a comma and a blank. One bad address throws and
// stops the whole message.
QByteArray address_list(const QStringList& addresses) {
    QByteArrayList checked;
    for (const QString& a : addresses)
        checked << checked_address(a);
    return checked.join(", ");
}

// Mail bodies travel with CR LF line ends whatever the text held.
QByteArray crlf_body(QString body) {
    // The order matters: the pairs are folded to LF first, then lone CRs, and only then does each
    // LF become CR LF. Done otherwise, "a\r\nb" would get two line ends; this way "a\r\nb\rc\nd"
    // has exactly one between letters.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return body.toUtf8();
}

// Gives the user a reason in Italian for the failures likely with a mail server. Codes without a
// text of their own show their number, and perform_transfer adds libcurl's detail in either case.
QString italian_reason(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("server di posta sconosciuto");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("connessione al server di posta non riuscita");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("il server di posta non risponde (tempo scaduto)");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("accesso negato dal server di posta (utente o password errati)");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("il server di posta non offre la connessione cifrata");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("connessione cifrata non riuscita");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("il certificato del server di posta non è valido");
    case CURLE_READ_ERROR:
        return QStringLiteral("impossibile leggere un allegato");
    case CURLE_SEND_ERROR:
        return QStringLiteral("il server di posta ha rifiutato il messaggio o la connessione "
                              "si è interrotta");
    case CURLE_RECV_ERROR:
        return QStringLiteral("risposta del server di posta non ricevuta o negativa");
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("risposta non valida dal server di posta");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("il server di posta ha rifiutato l'accesso");
    case CURLE_OUT_OF_MEMORY:
        return QStringLiteral("memoria insufficiente");
    default:
        return QStringLiteral("errore %1 del trasferimento").arg(int(code));
    }
}

// Wraps each libcurl setup call, so that an option refused by the library stops the message
// instead of being silently left out of the transfer.
void set_option_or_throw(CURLcode code) {
    if (code != CURLE_OK)
        throw Error(QStringLiteral("impostazione della connessione non riuscita (%1)")
                        .arg(QString::fromUtf8(curl_easy_strerror(code))));
}

// Adds one file as a MIME part. The file is checked here so that the error can name its path;
// libcurl reads the contents only during the transfer, and a failure at that point comes back as
// CURLE_READ_ERROR.
void add_attachment(curl_mime* mime, const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw Error(QStringLiteral("allegato non leggibile: \"%1\"").arg(path));
    curl_mimepart* part = curl_mime_addpart(mime);
    if (!part)
        throw Error(QStringLiteral("memoria insufficiente"));
    const QString name = info.fileName();
    const QByteArray type = QMimeDatabase().mimeTypeForFile(info).name().toLatin1();
    const QByteArray shown_name = plain_ascii(name) ? name.toLatin1() : encode_header_text(name);
    // curl_mime_filedata also sets the part's file name from the path, so curl_mime_filename must
    // follow it to put the encoded name in its place.
    set_option_or_throw(curl_mime_filedata(part, QFile::encodeName(info.absoluteFilePath())));
    set_option_or_throw(curl_mime_filename(part, shown_name.constData()));
    set_option_or_throw(curl_mime_type(part, type.constData()));
    // Base64 turns any bytes into short ASCII lines, so binary files pass through SMTP unchanged.
    set_option_or_throw(curl_mime_encoder(part, "base64"));
}

// What a message needs before anything is sent: the server, the sender and the password
// of the user, each checked.
struct envelope {
    QByteArray host;
    QByteArray sender;
    QByteArray password;
};

// Runs before any curl handle exists, so a wrong setting is reported without contacting the
// server. Recipients are only counted here; set_recipients checks their addresses.
envelope checked_envelope(const MailMessage& message, const MailSettings& settings) {
    envelope e;
    e.host = checked_host(settings.host);
    // Checked here as well as in read_mail_settings, because the caller may have filled the
    // settings itself.
    if (settings.port < 1 || settings.port > 65535)
        throw Error(QStringLiteral("porta del server di posta non valida: %1").arg(settings.port));
    // Only an empty sender_address falls back to the settings. One made of blanks is taken as
    // given and ends in the error below.
    const QString sender_text =
        message.sender_address.isEmpty() ? settings.sender : message.sender_address;
    if (sender_text.trimmed().isEmpty())
        throw Error(QStringLiteral(
            "nessun mittente impostato (MORVANE.INI, sezione \"mail\", chiave \"sender\")"));
    e.sender = checked_address(sender_text);
    if (message.to.isEmpty() && message.cc.isEmpty() && message.bcc.isEmpty())
        throw Error(QStringLiteral("nessun destinatario"));
    // No user means no login, and then the password is not even looked up. With a user, an empty
    // password is an error here rather than a refusal by the server later.
    if (!settings.user.isEmpty()) {
        e.password = smtp_password(settings).toUtf8();
        if (e.password.isEmpty())
            throw Error(QStringLiteral("manca la password dell'utente \"%1\" (variabile "
                                       "MORVANE_SMTP_PASSWORD o chiave \"password_file\")")
                            .arg(settings.user));
    }
    return e;
}

void set_connection(CURL* h, const MailSettings& settings, const envelope& e) {
    const QByteArray scheme = settings.tls == MailTls::ssl ? "smtps" : "smtp";
    const QByteArray url =
        scheme + "://" + e.host + ":" + QByteArray::number(settings.port) + "/" + client_domain();
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_URL, url.constData()));
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L));
    // Together with the next option this gives up after 60 seconds below one byte per second.
    // There is no limit on the total time, so a large attachment may take long as long as it keeps
    // moving.
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L));
    // CURLUSESSL_ALL makes the transfer fail when the server does not offer STARTTLS, instead of
    // going on unencrypted.
    if (settings.tls == MailTls::starttls)
        set_option_or_throw(curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)));
    if (!settings.user.isEmpty()) {
        const QByteArray user = settings.user.toUtf8();
        set_option_or_throw(curl_easy_setopt(h, CURLOPT_USERNAME, user.constData()));
        set_option_or_throw(curl_easy_setopt(h, CURLOPT_PASSWORD, e.password.constData()));
    }
}

// The lists are the caller's: the transfer reads them until it ends.
void set_recipients(CURL* h, const MailMessage& message, const envelope& e,
                    StringList& recipients) {
    const QByteArray mail_from = "<" + e.sender + ">";
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_MAIL_FROM, mail_from.constData()));
    // The three lists go into the envelope alike. This is the only place where bcc is used for
    // sending, so those addresses never show in the headers.
    for (const QStringList* list : {&message.to, &message.cc, &message.bcc})
        for (const QString& address : *list)
            recipients.append("<" + checked_address(address) + ">");
    // Set after the loop because the list head does not exist before the first append.
    // checked_envelope has made sure there is at least one recipient.
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get()));
}

// Writes the headers that describe the message; libcurl adds the MIME ones itself for a MIME body.
// To and Cc are left out when empty, so a message with only bcc recipients has neither.
void set_headers(CURL* h, const MailMessage& message, const envelope& e, StringList& headers) {
    headers.append("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1());
    headers.append("From: " + mailbox_header(message.sender_name, e.sender));
    if (!message.to.isEmpty())
        headers.append("To: " + address_list(message.to));
    if (!message.cc.isEmpty())
        headers.append("Cc: " + address_list(message.cc));
    // The encoder turns line breaks into blanks, so a subject of several lines stays one header.
    headers.append("Subject: " + encode_header_text(message.subject));
    // A fresh UUID for each call, so sending the same message twice gives two different
    // identifiers.
    headers.append("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
                   client_domain() + ">");
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get()));
}

// The text goes in first and the attachments follow in the caller's order, since mail programs
// show the parts in sequence.
void set_body(CURL* h, curl_mime* mime, const MailMessage& message) {
    curl_mimepart* text = curl_mime_addpart(mime);
    if (!text)
        throw Error(QStringLiteral("memoria insufficiente"));
    const QByteArray body = crlf_body(message.body);
    // curl_mime_data copies the bytes, so body may end here. The size is passed explicitly, so a
    // zero character does not cut the text short.
    set_option_or_throw(curl_mime_data(text, body.constData(), size_t(body.size())));
    set_option_or_throw(curl_mime_type(text, "text/plain; charset=UTF-8"));
    // Quoted-printable keeps long lines and accented letters within what SMTP accepts. libcurl's
    // encoder treats CR LF as a real line end, which is why crlf_body comes first.
    set_option_or_throw(curl_mime_encoder(text, "quoted-printable"));
    for (const QString& path : message.attachments)
        add_attachment(mime, path);
    // The handle only stores the pointer: the tree stays with the caller and has to outlive the
    // transfer.
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_MIMEPOST, mime));
}

void perform_transfer(CURL* h, const envelope& e, int port) {
    // Starts empty because libcurl does not write a detail for every failure; an empty buffer
    // selects the general text of the code instead.
    char detail[CURL_ERROR_SIZE] = {};
    set_option_or_throw(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail));
    const CURLcode result = curl_easy_perform(h);
    const QString why = detail[0] ? QString::fromUtf8(detail).trimmed()
                                  : QString::fromUtf8(curl_easy_strerror(result));
    // The buffer ends with this function: the handle must not write into it afterwards.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, nullptr);
    // The message reads like "reason (host:25; detail)". The detail is filled in last, so a
    // percent sign and digit in the server's words are not taken for a placeholder.
    if (result != CURLE_OK) {
        throw Error(QStringLiteral("%1 (%2:%3; %4)")
                        .arg(italian_reason(result), QString::fromLatin1(e.host))
                        .arg(port)
                        .arg(why));
    }
}

// Does the sending and throws errors without the common prefix, which send_mail adds. Locals end
// in reverse order: the wiper is declared before the handle, so the password is overwritten after
// the handle has been cleaned up, also when a step throws.
void send_mail_unprefixed(const MailMessage& message, const MailSettings& settings) {
    envelope e = checked_envelope(message, settings);
    // The password leaves memory whatever the transfer does.
    struct wiped {
        QByteArray& bytes;
        ~wiped() { bytes.fill('\0'); }
    } wipe{e.password};

    init_curl_once();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error(QStringLiteral("memoria insufficiente"));
    CURL* h = curl.get();
    set_connection(h, settings, e);
    StringList recipients;
    set_recipients(h, message, e, recipients);
    StringList headers;
    set_headers(h, message, e, headers);
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(h));
    if (!mime)
        throw Error(QStringLiteral("memoria insufficiente"));
    set_body(h, mime.get(), message);
    perform_transfer(h, e, settings.port);
}

} // namespace

MailSettings read_mail_settings() {
    const IniFile ini = morvane_ini();
    // The presence of the key is what counts, and it is tested first, so nothing else is read
    // while a clear password stands there. Host and sender may be missing here; checked_envelope
    // demands them when a message is sent.
    if (ini.value_exists(mail_section, QStringLiteral("password")))
        throw Error(QStringLiteral(
            "La password della posta non può essere scritta in chiaro in MORVANE.INI (sezione "
            "\"mail\", chiave \"password\"): toglierla e usare la variabile MORVANE_SMTP_PASSWORD "
            "o un file indicato dalla chiave \"password_file\"."));
    MailSettings s;
    s.host = ini.read_string(mail_section, QStringLiteral("host")).trimmed();
    s.sender = ini.read_string(mail_section, QStringLiteral("sender")).trimmed();
    s.user = ini.read_string(mail_section, QStringLiteral("user")).trimmed();
    s.password_file = ini.read_string(mail_section, QStringLiteral("password_file")).trimmed();
    s.error_recipient = ini.read_string(mail_section, QStringLiteral("error_recipient")).trimmed();

    const QString port = ini.read_string(mail_section, QStringLiteral("port")).trimmed();
    // An absent or blank port keeps the default of 25. Text such as "abc" fails the conversion,
    // while "0" or "70000" converts and then fails the range.
    if (!port.isEmpty()) {
        bool ok = false;
        s.port = port.toInt(&ok);
        if (!ok || s.port < 1 || s.port > 65535)
            throw Error(
                QStringLiteral("Porta del server di posta non valida in MORVANE.INI: \"%1\"")
                    .arg(port));
    }
    // Lower-cased first, so "SSL" and "StartTLS" are accepted too. A missing key means no
    // encryption, but a misspelt one throws rather than silently falling back to that.
    const QString tls = ini.read_string(mail_section, QStringLiteral("tls")).trimmed().toLower();
    if (tls.isEmpty() || tls == QLatin1String("none"))
        s.tls = MailTls::none;
    else if (tls == QLatin1String("starttls"))
        s.tls = MailTls::starttls;
    else if (tls == QLatin1String("ssl"))
        s.tls = MailTls::ssl;
    else
        throw Error(QStringLiteral("Valore di \"tls\" non valido in MORVANE.INI: \"%1\" (ammessi: "
                                   "none, starttls, ssl)")
                        .arg(tls));
    return s;
}

// The environment variable wins, and then the file is not looked at, even if it is missing or has
// the wrong mode.
QString smtp_password(const MailSettings& settings) {
    const QString from_environment = qEnvironmentVariable("MORVANE_SMTP_PASSWORD");
    // Known from here on, so that no message or log can show it.
    remember_secret(from_environment);
    if (!from_environment.isEmpty())
        return from_environment;
    if (settings.password_file.isEmpty())
        return QString();
    QFile file(settings.password_file);
    if (!file.exists())
        throw Error(QStringLiteral("il file della password di posta \"%1\" non esiste")
                        .arg(settings.password_file));
    // Mode 0600 passes, while 0640 or 0644 is refused before the file is opened.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw Error(QStringLiteral("il file della password di posta \"%1\" è leggibile da altri "
                                   "utenti: renderlo privato (chmod 600)")
                        .arg(settings.password_file));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("impossibile leggere il file della password di posta \"%1\"")
                        .arg(settings.password_file));
    QByteArray line = file.readLine();
    // Only the line end is cut: "abc\r\n" gives "abc", but blanks at the end stay, since they may
    // belong to the password. An empty first line gives an empty password, which checked_envelope
    // reports as missing.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString password = QString::fromUtf8(line);
    remember_secret(password);
    return password;
}

QByteArray encode_header_text(const QString& text) {
    static const QRegularExpression line_breaks(QStringLiteral("[\r\n]+"));
    QString single = text;
    single.replace(line_breaks, QStringLiteral(" "));
    if (plain_ascii(single))
        return single.toLatin1();
    // Encoded words of at most 45 bytes each (60 base64 characters), never cutting a
    // UTF-8 sequence, so that each word stays within the 75 characters allowed.
    const QByteArray utf8 = single.toUtf8();
    QByteArrayList words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min<qsizetype>(start + 45, utf8.size());
        // Steps back while the next word would begin with a UTF-8 continuation byte (binary
        // 10xxxxxx). For thirty "à", 60 bytes, end starts at 45, the second half of a letter, and
        // moves to 44: the words hold 22 and 8 letters. A sequence has at most four bytes, so end
        // stays beyond start and the loop advances.
        while (end < utf8.size() && end > start && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        words << "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    // Readers drop the blank between two neighbouring encoded words, so the text comes back
    // without added blanks.
    return words.join(' ');
}

void send_mail(const MailMessage& message, const MailSettings& settings) {
    try {
        send_mail_unprefixed(message, settings);
    } catch (const Error& e) {
        throw Error(QStringLiteral("Invio della posta non riuscito: ") + e.text());
    }
}

// Settings errors get the prefix here. The call to the other send_mail stands outside the try
// block, because it adds the prefix itself and would otherwise show it twice.
void send_mail(const MailMessage& message) {
    MailSettings settings;
    try {
        settings = read_mail_settings();
    } catch (const Error& e) {
        throw Error(QStringLiteral("Invio della posta non riuscito: ") + e.text());
    }
    send_mail(message, settings);
}

// Sends to the single configured address, with the sender taken from the settings because
// sender_address stays empty. The check for a missing recipient throws inside the try block so
// that it gets the prefix too. The address is returned only after the mail has gone out.
QString send_error_report(const QString& subject, const QString& body) {
    MailSettings settings;
    try {
        settings = read_mail_settings();
        if (settings.error_recipient.isEmpty())
            throw Error(QStringLiteral("nessun destinatario per i messaggi di errore (MORVANE.INI, "
                                       "sezione \"mail\", chiave \"error_recipient\")"));
    } catch (const Error& e) {
        throw Error(QStringLiteral("Invio della posta non riuscito: ") + e.text());
    }
    MailMessage message;
    message.to << settings.error_recipient;
    message.subject = subject;
    message.body = body;
    send_mail(message, settings);
    return settings.error_recipient;
}

} // namespace morv
