// E-mail of the print window on a real SMTP server the test starts: recipients with their
// "CC:" and "BCC:" prefixes, one JPEG attachment per page, the edit dialog, and servers
// that refuse or cannot be reached (the images stay on disk).

#include "composition_fixture.h"

#include "print/outputs/page_mail.h"

#include "platform/ini_file.h"
#include "platform/platform_testing.h"
#include "support/temporary_files.h"
#include "testkit/test_files.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

namespace morv::test {
namespace {

// Each address keeps its place within its own list. The sample mixes upper and lower case
// prefixes, spaces before the prefix, after the colon and at the end, and one empty entry. The
// spaces must be trimmed and the empty entry must land in none of the three lists.
TEST(OutputsMailRecipients, PrefixesInAnyCaseMakeCopiesAndBlindCopies) {
    const mail_recipients r = split_recipients(
        {QStringLiteral("anna@example.com"), QStringLiteral(" cc: bruno@example.com"),
         QStringLiteral("BCC:carla@example.com"), QString(), QStringLiteral("Cc:dario@example.com"),
         QStringLiteral("bcc: elena@example.com ")});
    EXPECT_EQ(r.to, QStringList{QStringLiteral("anna@example.com")});
    EXPECT_EQ(r.cc, (QStringList{QStringLiteral("bruno@example.com"),
                                 QStringLiteral("dario@example.com")}));
    EXPECT_EQ(r.bcc, (QStringList{QStringLiteral("carla@example.com"),
                                  QStringLiteral("elena@example.com")}));
}

// A server that answers every connection with a refusal and closes it.
class RefusingServer {
public:
    // port_ is declared before server_, so the number is known before the process starts. It
    // reaches the script as sys.argv[1], because with "-c" Python puts the first extra argument
    // there.
    RefusingServer() : port_(free_port()) {
        // A Python error, such as a failed bind, shows up in the test's own error output instead
        // of staying in the pipe.
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', int(sys.argv[1])))
s.listen(5)
while True:
    c, _ = s.accept()
    c.sendall(b'554 5.7.1 servizio non disponibile per questo cliente\r\n')
    c.close()
)"),
                                                           QString::number(port_)});
        // The process needs time to start listening. The loop sleeps at most 100 times 50 ms,
        // about 5 seconds, and then gives up without a word, so a test has to check accepts()
        // again before it relies on the server.
        for (int i = 0; i < 100 && !accepts(port_); ++i)
            QThread::msleep(50);
    }
    // The script loops for ever, so it has to be killed. Waiting afterwards lets the process end
    // before QProcess is destroyed.
    ~RefusingServer() {
        server_.kill();
        server_.waitForFinished(5000);
    }
    int port() const { return port_; }

private:
    int port_;
    QProcess server_;
};

class OutputsMail : public CompositionTest {
protected:
    // One heading and two rows, with heights that must give exactly two pages: the tests below
    // expect a page count of 2 and the file names P01 and P02. The report description set here
    // comes back as the subject of the mail.
    void SetUp() override {
        CompositionTest::SetUp();
        add_section(1, 0, 5, 5);
        text(2, QStringLiteral("RIGA"), 0.5);
        rows.push_back({1, {}});
        for (int i = 1; i <= 2; ++i)
            rows.push_back({2, {{QStringLiteral("RIGA"), QStringLiteral("pagina %1").arg(i)}}});
        page().section(1)->height = 2;
        page().section(1)->group_height = 2;
        page().section(2)->height = 1.5;
        page().section(2)->group_height = 1.5;
        g->descrizione_report = QStringLiteral("Fatture di marzo");
    }
    // Points the mail settings at a local port through the ini file. Call it before save_images; a
    // later call replaces the port, which lets one test go through several servers.
    void use_server(int port) {
        IniFile ini = morvane_ini();
        ini.write_string(QStringLiteral("mail"), QStringLiteral("host"),
                         QStringLiteral("127.0.0.1"));
        ini.write_int(QStringLiteral("mail"), QStringLiteral("port"), port);
        ini.write_string(QStringLiteral("mail"), QStringLiteral("sender"),
                         QStringLiteral("stampe@example.com"));
    }
    // The images kept by a failed mail: the folder the message names.
    QString kept_folder(const QString& message) {
        // The path is taken up to the next white space. Without a match captured(1) is an empty
        // string, which the caller checks before it uses the folder.
        static const QRegularExpression folder(QStringLiteral("nella cartella (\\S+)"));
        return folder.match(message).captured(1);
    }
};

TEST_F(OutputsMail, ThePagesGoAsJpegAttachmentsToEveryRecipient) {
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 2);
    SmtpSink sink;
    ASSERT_TRUE(sink.running());
    use_server(sink.port());
    run->mode = print_window_mode::without_dialog; // sent as it is
    // Recipients come as one text, one per line. Pages 1 to 2 become two files, with the page
    // number put between the base name and the extension.
    ASSERT_TRUE(run->save_images(1, 2, temp_dir() + QStringLiteral("/Prova.jpg"), 50, true,
                                 QStringLiteral("anna@example.com\nCC:carla@example.com\n"
                                                "bcc:nascosto@example.com")));
    const QStringList received = sink.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject mail = SmtpSink::parse(received.front());
    EXPECT_EQ(mail[QStringLiteral("to")].toString(), QStringLiteral("anna@example.com"));
    EXPECT_EQ(mail[QStringLiteral("cc")].toString(), QStringLiteral("carla@example.com"));
    // The blind copy must be missing from the headers the others can read, yet present in the
    // envelope recipients checked next, or it would not be delivered.
    EXPECT_EQ(mail[QStringLiteral("bcc")].toString(), QString());
    EXPECT_EQ(mail[QStringLiteral("rcpt")].toString(),
              QStringLiteral("anna@example.com, carla@example.com, nascosto@example.com"));
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Fatture di marzo"));
    const QJsonArray parts = mail[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(parts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // "Prova.jpg" is attached in lower case: for i = 0 the name is prova_P01.jpg, for i = 1
        // prova_P02.jpg.
        EXPECT_EQ(parts[i][QStringLiteral("name")].toString(),
                  QStringLiteral("prova_P0%1.jpg").arg(i + 1));
        EXPECT_EQ(parts[i][QStringLiteral("type")].toString(), QStringLiteral("image/jpeg"));
        // Decoding the content as JPEG proves more than the declared type: the image must have
        // survived the base64 transport whole.
        const QImage image = QImage::fromData(
            QByteArray::fromBase64(parts[i][QStringLiteral("data")].toString().toLatin1()), "JPEG");
        EXPECT_FALSE(image.isNull()) << i;
    }
    // The images were written in the private temporary folder, deleted at the end.
    for (const QString& file : registered_temporary_files())
        if (file.endsWith(QLatin1String(".jpg")))
            EXPECT_TRUE(file.startsWith(temporary_folder() + QLatin1Char('/'))) << file;
}

TEST_F(OutputsMail, TheEditDialogSendsWhatTheUserCompletedAndAnnullaSendsNothing) {
    ASSERT_TRUE(paginate());
    SmtpSink sink;
    ASSERT_TRUE(sink.running());
    use_server(sink.port());
    run->mode = print_window_mode::preview;
    QStringList attachments;
    // The handler plays the user and has to be queued before save_images opens the dialog. It
    // fills attachments by reference, so the list can be compared after the dialog has closed.
    script().push_dialog([&attachments](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lst_allegati"));
        for (int i = 0; list && i < list->count(); ++i)
            attachments << list->item(i)->text();
        dialog.findChild<QLineEdit*>(QStringLiteral("str_oggetto"))
            ->setText(QStringLiteral("Le fatture"));
        // Appending starts a new line and leaves the recipient already in the field, so the prefix
        // is read at the start of its own line.
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("str_destinatari"))
            ->appendPlainText(QStringLiteral("CC:bruno@example.com"));
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("str_testo"))
            ->setPlainText(QStringLiteral("In allegato."));
        // click() runs the connected slots before it returns, so result() already holds the
        // outcome of the dialog.
        dialog.findChild<QPushButton*>(QStringLiteral("btn_invia"))->click();
        return dialog.result();
    });
    ASSERT_TRUE(run->save_images(1, 1, temp_dir() + QStringLiteral("/prova.jpg"), 50, true,
                                 QStringLiteral("anna@example.com")));
    // A single page keeps the plain file name, without the _P01 that a range of pages gets.
    EXPECT_EQ(attachments, QStringList{QStringLiteral("prova.jpg")});
    ASSERT_EQ(sink.messages().size(), 1);
    const QJsonObject mail = SmtpSink::parse(sink.messages().front());
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Le fatture"));
    EXPECT_EQ(mail[QStringLiteral("cc")].toString(), QStringLiteral("bruno@example.com"));
    EXPECT_EQ(mail[QStringLiteral("body")].toString().trimmed(), QStringLiteral("In allegato."));

    // Cancelling makes save_images return false, and the sink still holds only the one message
    // sent above.
    script().push_dialog([](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btn_annulla"))->click();
        return dialog.result();
    });
    EXPECT_FALSE(run->save_images(1, 1, temp_dir() + QStringLiteral("/prova.jpg"), 50, true,
                                  QStringLiteral("anna@example.com")));
    EXPECT_EQ(sink.messages().size(), 1);
}

TEST_F(OutputsMail, ARefusingOrUnreachableServerSaysWhyAndKeepsTheImages) {
    ASSERT_TRUE(paginate());
    run->mode = print_window_mode::without_dialog;
    RefusingServer refusing;
    ASSERT_TRUE(accepts(refusing.port()));
    struct Case {
        int port;
        // Only the start of the message is compared. The refusal is checked up to its general
        // prefix, the failed connection up to its own reason.
        const char* reason;
    } cases[] = {{refusing.port(), "Invio della posta non riuscito: "},
                 {free_port(), "Invio della posta non riuscito: connessione al server di posta "
                               "non riuscita"}};
    for (const Case& c : cases) {
        use_server(c.port);
        // Forgets the previous case's message, so that exactly one text is expected for each
        // server.
        script().clear_shown();
        EXPECT_FALSE(run->save_images(1, 2, temp_dir() + QStringLiteral("/prova.jpg"), 50, true,
                                      QStringLiteral("anna@example.com")));
        ASSERT_EQ(script().texts().size(), 1) << script().texts().join(QLatin1Char('|'));
        const QString message = script().texts().front();
        EXPECT_TRUE(message.startsWith(QLatin1String(c.reason))) << message;
        const QString folder = kept_folder(message);
        ASSERT_FALSE(folder.isEmpty()) << message;
        // The images must outlive the program, so they may not stay in the private temporary
        // folder, which is deleted at the end.
        EXPECT_FALSE(folder.startsWith(temporary_folder())) << folder;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("prova_P01.jpg"), QStringLiteral("prova_P02.jpg")}));
        EXPECT_FALSE(QImage(folder + QStringLiteral("/prova_P01.jpg")).isNull());
        // The kept folder lies outside the temporary one, so the test has to remove it itself.
        QDir(folder).removeRecursively();
    }
}

} // namespace
} // namespace morv::test
