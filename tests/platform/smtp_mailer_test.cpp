/*
 * Sends mail through the SMTP client to a local test server and inspects what arrived, both the
 * envelope and the parsed message. Other tests provoke failures and judge them by their error
 * text, often using a free port with nobody listening: the text then tells whether the client
 * stopped before connecting. The rest covers header encoding, the settings read from the ini file
 * and the sources of the password. Settings and passwords build up within a test, so the order of
 * the steps decides which rule a check reaches.
 */
#include "platform/smtp_mailer.h"

#include "platform/ini_file.h"
#include "platform_testing.h"
#include "support/errors.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace morv {
namespace {

using test::SmtpSink;

// Fills in host, port and sender; the remaining fields keep the defaults of MailSettings, and a
// test that needs a login adds the user itself.
MailSettings local_settings(int port) {
    MailSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.sender = QStringLiteral("morvane@example.com");
    return s;
}

// Returns the text of the Error thrown by the call, or an empty string when nothing is thrown, so
// a call that wrongly succeeds fails the text check that follows. Exceptions of other types pass
// through and fail the test.
QString error_text_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    return QString();
}

TEST(SmtpMailer, DeliversHeadersBodyAndAttachmentsToARealServer) {
    SmtpSink sink;
    ASSERT_TRUE(sink.running());

    QByteArray all_bytes;
    // The counter is an int so that it can reach 256 and end the loop. The attachment holds each
    // byte value twice, 512 bytes in all, including NUL, CR and LF, which a transfer treating it
    // as text would damage.
    for (int b = 0; b < 256; ++b)
        all_bytes.append(char(b));
    const QString image = test::write_file(test::temp_dir() + QStringLiteral("/pagina 1_P01.jpg"),
                                           all_bytes + all_bytes);
    const QString text = test::write_file(test::temp_dir() + QStringLiteral("/note.txt"),
                                          "riga uno\r\nriga due\r\n");

    MailMessage m;
    m.sender_name = QStringLiteral("Ufficio Stampe");
    m.to << QStringLiteral("anna@example.com") << QStringLiteral("bruno@example.com");
    m.cc << QStringLiteral("carla@example.com");
    m.bcc << QStringLiteral("nascosto@example.com");
    m.subject = QStringLiteral("Stampa pronta: è già lì — 日本");
    m.body = QStringLiteral("Errore durante la stampa\r\n\r\nTabella «clienti» non trovata.");
    m.attachments << image << text;
    send_mail(m, local_settings(sink.port()));

    const QStringList received = sink.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject mail = SmtpSink::parse(received.front());
    // The header carries the display name with the address, while the envelope sender below is the
    // bare address.
    EXPECT_EQ(mail[QStringLiteral("from")].toString(),
              QStringLiteral("Ufficio Stampe <morvane@example.com>"));
    EXPECT_EQ(mail[QStringLiteral("mailfrom")].toString(), QStringLiteral("morvane@example.com"));
    EXPECT_EQ(mail[QStringLiteral("to")].toString(),
              QStringLiteral("anna@example.com, bruno@example.com"));
    EXPECT_EQ(mail[QStringLiteral("cc")].toString(), QStringLiteral("carla@example.com"));
    EXPECT_EQ(mail[QStringLiteral("bcc")].toString(), QString()); // envelope only
    // The envelope lists recipients in the order to, cc, bcc. The hidden one must appear here,
    // since this is what gets the message delivered to it.
    EXPECT_EQ(mail[QStringLiteral("rcpt")].toString(),
              QStringLiteral("anna@example.com, bruno@example.com, carla@example.com, "
                             "nascosto@example.com"));
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), m.subject);
    // The raw header has to be encoded, as the subject holds characters outside ASCII; the check
    // above sees it decoded.
    EXPECT_TRUE(
        mail[QStringLiteral("raw_subject")].toString().startsWith(QStringLiteral("=?UTF-8?B?")));
    // The CR LF pairs of the message are compared as plain LF here, and trimming drops line ends
    // at the close of the body.
    EXPECT_EQ(mail[QStringLiteral("body")].toString().trimmed(),
              QStringLiteral("Errore durante la stampa\n\nTabella «clienti» non trovata."));

    const QJsonArray parts = mail[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0][QStringLiteral("name")].toString(), QStringLiteral("pagina 1_P01.jpg"));
    // The content is not a JPEG image, so the type has to follow from the .jpg name.
    EXPECT_EQ(parts[0][QStringLiteral("type")].toString(), QStringLiteral("image/jpeg"));
    EXPECT_EQ(QByteArray::fromBase64(parts[0][QStringLiteral("data")].toString().toLatin1()),
              all_bytes + all_bytes);
    EXPECT_EQ(parts[1][QStringLiteral("name")].toString(), QStringLiteral("note.txt"));
    // Unlike the body, an attachment keeps its CR LF pairs byte for byte.
    EXPECT_EQ(QByteArray::fromBase64(parts[1][QStringLiteral("data")].toString().toLatin1()),
              QByteArray("riga uno\r\nriga due\r\n"));
}

TEST(SmtpMailer, ARefusedConnectionIsAClearItalianError) {
    // Nobody listens on this port, so the connection is refused and the text must name host and
    // port.
    const int port = test::free_port();
    MailMessage m;
    m.to << QStringLiteral("anna@example.com");
    const QString text = error_text_of([&] { send_mail(m, local_settings(port)); });
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "Invio della posta non riuscito: connessione al server di posta non riuscita")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1:%1").arg(port))) << text.toStdString();
}

TEST(SmtpMailer, RefusesWhatCouldInjectCommandsOrHeaders) {
    // The addresses are, in turn, one that ends the command and adds another, one with a space,
    // one without an at sign, two in a single entry, and an empty one.
    struct Case {
        const char* address;
    } cases[] = {{"a@b.com>\r\nRCPT TO:<x@y.com"},
                 {"two words@example.com"},
                 {"no-at-sign"},
                 {"a@b.com, c@d.com"},
                 {""}};
    for (const Case& c : cases) {
        MailMessage m;
        m.to << QString::fromLatin1(c.address);
        // No server is listening, so an address that slipped through would give the connection
        // error instead. The expected text shows that addresses are checked before connecting.
        const QString text =
            error_text_of([&] { send_mail(m, local_settings(test::free_port())); });
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("Invio della posta non riuscito: indirizzo non valido")))
            << c.address << " -> " << text.toStdString();
    }
    // A subject's line breaks cannot start a header of their own.
    EXPECT_EQ(encode_header_text(QStringLiteral("Errore\r\nBcc: x@y.com")),
              QByteArray("Errore Bcc: x@y.com"));
}

TEST(SmtpMailer, LongSubjectsBecomeSeveralEncodedWordsWithinLimits) {
    // Each of the 40 letters takes 2 bytes in UTF-8, so with the 5 bytes of " fine" there are 85.
    // A word of 75 characters has 12 of framing and room for 60 of base64, which is 45 bytes, so
    // one word cannot hold the subject. As 45 is odd, filling a word to the limit would split a
    // letter.
    const QString subject = QString(40, QChar(0x00E8)) + QStringLiteral(" fine");
    const QByteArray encoded = encode_header_text(subject);
    QString decoded;
    for (const QByteArray& word : encoded.split(' ')) {
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.constData();
        EXPECT_LE(word.size(), 75);
        // Drops the 10 characters of the opening and the 2 of the closing. Each word is decoded
        // from UTF-8 by itself, so a letter split between two words would come out damaged.
        decoded += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
    }
    EXPECT_EQ(decoded, subject); // no UTF-8 sequence was cut
}

TEST(SmtpMailer, SettingsComeFromMorvaneIni) {
    IniFile ini = morvane_ini();
    ini.write_string(QStringLiteral("mail"), QStringLiteral("host"),
                     QStringLiteral("smtp.example.com"));
    ini.write_string(QStringLiteral("mail"), QStringLiteral("sender"),
                     QStringLiteral("me@example.com"));
    ini.write_string(QStringLiteral("mail"), QStringLiteral("tls"), QStringLiteral("STARTTLS"));
    ini.write_string(QStringLiteral("mail"), QStringLiteral("error_recipient"),
                     QStringLiteral("help@example.com"));
    MailSettings s = read_mail_settings();
    EXPECT_EQ(s.host, QStringLiteral("smtp.example.com"));
    // No port has been written yet, so this is the default. The tls value is matched without
    // regard to case.
    EXPECT_EQ(s.port, 25);
    EXPECT_EQ(s.tls, MailTls::starttls);
    EXPECT_EQ(s.error_recipient, QStringLiteral("help@example.com"));

    ini.write_string(QStringLiteral("mail"), QStringLiteral("tls"), QStringLiteral("maybe"));
    // An unknown tls word is an error and does not fall back to a default.
    EXPECT_THROW(read_mail_settings(), Error);
    // The tls value is made valid again first, so the next throw can come from the port alone:
    // 70000 is above 65535, the highest port number.
    ini.write_string(QStringLiteral("mail"), QStringLiteral("tls"), QStringLiteral("ssl"));
    ini.write_string(QStringLiteral("mail"), QStringLiteral("port"), QStringLiteral("70000"));
    EXPECT_THROW(read_mail_settings(), Error);
    ini.write_string(QStringLiteral("mail"), QStringLiteral("port"), QStringLiteral("465"));
    EXPECT_EQ(read_mail_settings().tls, MailTls::ssl);
    EXPECT_EQ(read_mail_settings().port, 465);

    // A password in clear in the settings file is refused, not used.
    ini.write_string(QStringLiteral("mail"), QStringLiteral("password"), QStringLiteral("segreta"));
    // All other values are valid by now, so the error is due to the password. The text must
    // explain the refusal without repeating the password itself.
    const QString text = error_text_of([] { read_mail_settings(); });
    EXPECT_TRUE(text.contains(QStringLiteral("in chiaro"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("segreta")));
}

TEST(SmtpMailer, PasswordFromEnvironmentOrAPrivateFile) {
    test::EnvGuard env;
    env.unset("MORVANE_SMTP_PASSWORD");
    MailSettings s = local_settings(25);
    s.user = QStringLiteral("morvane");
    // With neither the variable nor a file there is no error here, just an empty password;
    // send_mail is what refuses it.
    EXPECT_EQ(smtp_password(s), QString());

    s.password_file = test::write_file(test::temp_dir() + QStringLiteral("/smtp.pw"), "s3greta\n");
    // The file is accepted when its owner alone can read it. The line break at its end is not part
    // of the password.
    QFile::setPermissions(s.password_file, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(smtp_password(s), QStringLiteral("s3greta"));

    // Read permission for group and others makes the same file an error, and again the text must
    // not show its content.
    QFile::setPermissions(s.password_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::ReadOther);
    const QString text = error_text_of([&] { smtp_password(s); });
    EXPECT_TRUE(text.contains(QStringLiteral("leggibile da altri"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("s3greta")));

    // The file is still readable by others at this point, so getting the value without an error
    // shows that the variable is taken before the file is judged.
    env.set("MORVANE_SMTP_PASSWORD", QStringLiteral("dall'ambiente"));
    EXPECT_EQ(smtp_password(s), QStringLiteral("dall'ambiente"));
}

TEST(SmtpMailer, AUserWithoutPasswordStopsBeforeConnecting) {
    test::EnvGuard env;
    env.unset("MORVANE_SMTP_PASSWORD");
    // With no server on this port, a connection attempt would fail with a different text; the
    // missing password has to be noticed earlier.
    MailSettings s = local_settings(test::free_port());
    s.user = QStringLiteral("morvane");
    MailMessage m;
    m.to << QStringLiteral("anna@example.com");
    const QString text = error_text_of([&] { send_mail(m, s); });
    EXPECT_TRUE(text.contains(QStringLiteral("manca la password"))) << text.toStdString();
}

TEST(SmtpMailer, ErrorReportNeedsARecipient) {
    const QString text =
        error_text_of([] { send_error_report(QStringLiteral("c"), QStringLiteral("t")); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("Invio della posta non riuscito: ")));
    // The text names the ini key that has to be filled in.
    EXPECT_TRUE(text.contains(QStringLiteral("error_recipient"))) << text.toStdString();
}

} // namespace
} // namespace morv
