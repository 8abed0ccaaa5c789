/*
 * Drives a Qt error dialog as a user would, with clicks on named child buttons and key presses
 * sent to its memo. The outcome is read from result_code(), from whether the dialog is still
 * visible and, for copy and mail, from what test::script() recorded. One table of flag values
 * feeds two parameterised tests, one for shown buttons and defaults, one for keys. The mail tests
 * write the mail settings first, then build the dialog and queue the answer before the click that
 * asks for it.
 */
#include "platform_ui/error_dialog.h"

#include "platform/ini_file.h"
#include "platform_testing.h"
#include "testkit/testkit.h"

#include <QColor>
#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace morv {
namespace {

// Looks the child up by object name through the common base class, so push buttons and tool
// buttons are both found. The result is null when no such child exists, so the table tests assert
// on it before use.
QAbstractButton* button(QDialog& dialog, const char* name) {
    return dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

QPlainTextEdit* memo(QDialog& dialog) {
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("memo"));
}

// A key as the user types it into the memo (the control that has the focus).
void type_key(QDialog& dialog, int key, const QString& text = QString()) {
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack and the caller can check the result straight away.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(memo(dialog), &press);
}

struct FlagsCase {
    unsigned flags;
    bool si, ok, no, annulla;            // shown
    // More than one of these may be true in a row: 0x202 expects both btn_ok and btn_annulla to
    // count as default.
    bool si_def, ok_def, no_def, an_def; // default by the dialog's rules
    // The results match the buttons: 1 for btn_ok, 2 for btn_annulla, 6 for btn_si, 7 for btn_no.
    int enter, escape, key_s, key_n;     // results; 0 = the dialog stays open
};

// From 0x003 to 0x103 and 0x203 the shown buttons stay the same and only the default moves, from
// btn_si to btn_no to btn_annulla, so Enter gives 6, then 7, then 2. With two defaults, as in
// 0x202, Enter gives 2. In row 0x001 Escape gives 1 although btn_ok is not shown.
const FlagsCase flag_cases[] = {
    {0x000, false, true, false, false, false, true, false, false, 1, 1, 0, 0},
    {0x001, true, false, true, false, true, false, false, false, 6, 1, 6, 7},
    {0x003, true, false, true, true, true, false, false, false, 6, 2, 6, 7},
    {0x103, true, false, true, true, false, false, true, false, 7, 2, 6, 7},
    {0x203, true, false, true, true, false, false, false, true, 2, 2, 6, 7},
    {0x202, false, true, false, true, false, true, false, true, 2, 2, 0, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FlagsCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << "flags 0x" << std::hex << c.flags;
}

class ErrorDialogFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(ErrorDialogFlags, ButtonsAndDefaults) {
    const FlagsCase& c = GetParam();
    Tdlg_error_dialog dialog(nullptr, c.flags, QStringLiteral("MORVANE"), QStringLiteral("testo"));
    const struct {
        const char* name;
        bool shown;
        bool is_default;
    } expected[] = {{"btn_si", c.si, c.si_def},
                    {"btn_ok", c.ok, c.ok_def},
                    {"btn_no", c.no, c.no_def},
                    {"btn_annulla", c.annulla, c.an_def}};
    for (const auto& e : expected) {
        QAbstractButton* b = button(dialog, e.name);
        // Stops the test here when a button is missing, as the next checks dereference the
        // pointer.
        ASSERT_NE(b, nullptr) << e.name;
        // The dialog is never shown in this test, so isVisible() would be false for every button.
        // isHidden() reads the button's own state and does not depend on the parent.
        EXPECT_EQ(!b->isHidden(), e.shown) << e.name << " flags " << c.flags;
        EXPECT_EQ(dialog.is_default(b), e.is_default) << e.name << " flags " << c.flags;
    }
    EXPECT_EQ(dialog.result_code(), 0);
}

TEST_P(ErrorDialogFlags, KeysPressTheRightButton) {
    const FlagsCase& c = GetParam();
    const struct {
        int key;
        const char* text;
        int result;
    } keys[] = {{Qt::Key_Return, "\r", c.enter},
                {Qt::Key_Enter, "\r", c.enter},
                {Qt::Key_Escape, "\x1b", c.escape},
                {Qt::Key_S, "s", c.key_s},
                {Qt::Key_N, "n", c.key_n}};
    for (const auto& k : keys) {
        // A key that gives a result also closes the dialog, so every key needs a new one.
        Tdlg_error_dialog dialog(nullptr, c.flags, QStringLiteral("MORVANE"),
                                 QStringLiteral("testo"));
        dialog.show();
        type_key(dialog, k.key, QString::fromLatin1(k.text));
        EXPECT_EQ(dialog.result_code(), k.result) << "key " << k.text << " flags " << c.flags;
        // Result and visibility must agree: with flags 0x001, N gives 7 and closes the dialog,
        // while with 0x000 it gives 0 and the dialog stays.
        EXPECT_EQ(dialog.isVisible(), k.result == 0) << "key " << k.text << " flags " << c.flags;
        // S and N are the dialog's even when they press nothing: the memo never sees them.
        if (k.key == Qt::Key_S || k.key == Qt::Key_N) {
            EXPECT_EQ(memo(dialog)->toPlainText(), QStringLiteral("testo"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ErrorDialogFlags, ::testing::ValuesIn(flag_cases),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. The number is decimal, so 0x103 appears as flags_259.
                             return "flags_" + std::to_string(info.param.flags);
                         });

TEST(ErrorDialog, ButtonsGiveTheirResultsAndTheFrameGivesZero) {
    const struct {
        const char* name;
        int result;
    } cases[] = {{"btn_si", 6}, {"btn_no", 7}, {"btn_annulla", 2}, {"btn_ok", 1}};
    for (const auto& c : cases) {
        // Flags 0x3 show btn_si, btn_no and btn_annulla but not btn_ok, so the one case with
        // result 1 needs other flags.
        Tdlg_error_dialog dialog(nullptr, c.result == 1 ? 0x2 : 0x3, QStringLiteral("x"),
                                 QStringLiteral("y"));
        dialog.show();
        button(dialog, c.name)->click();
        EXPECT_EQ(dialog.result_code(), c.result) << c.name;
        // The dialog's own code and the result kept by QDialog must be the same number, also for 6
        // and 7, which are neither Accepted nor Rejected.
        EXPECT_EQ(dialog.result(), c.result) << c.name;
    }
    Tdlg_error_dialog framed(nullptr, 0x3, QStringLiteral("x"), QStringLiteral("y"));
    framed.show();
    // close() takes the same way as the button in the window frame. It must give 0 and not the 2
    // of btn_annulla, although that button is shown.
    framed.close();
    EXPECT_EQ(framed.result_code(), 0);
    EXPECT_EQ(framed.result(), 0);
}

TEST(ErrorDialog, LayoutCaptionAndMemo) {
    // The letter case is mixed on purpose to show that matching ignores it. The driver prefix
    // becomes one line break, so the two breaks before it turn into three, and the general error
    // phrase disappears together with one break, leaving "not found" directly above "fine".
    const QString text = QStringLiteral("Errore durante la lettura\r\n\r\n"
                                        "[SYBASE][odbc driver][Adaptive Server Anywhere]"
                                        "Table 'clienti' not found\r\ngeneral sql error.\r\nfine");
    Tdlg_error_dialog dialog(nullptr, 0, QStringLiteral("Sezione 1"), text);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sezione 1"));
    EXPECT_EQ(dialog.size(), QSize(523, 279));
    EXPECT_TRUE(dialog.font().bold());
    QPlainTextEdit* m = memo(dialog);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isReadOnly());
    EXPECT_EQ(m->palette().color(QPalette::Base), QColor(240, 251, 255));
    // Both cosmetic replacements, each ignoring case, in the memo only.
    EXPECT_EQ(m->toPlainText(),
              QStringLiteral("Errore durante la lettura\n\n\nTable 'clienti' not found\nfine"));

    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } commands[] = {{"btn_mail", "invia errore via e-mail", true},
                    {"btn_screen", "invia schermata", false},
                    {"btn_print", "stampa", false},
                    {"btn_copy", "copia testo", true}};
    for (const auto& c : commands) {
        QAbstractButton* b = button(dialog, c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.name;
    }
    // The ampersand belongs to the caption: Qt underlines the letter after it as the shortcut, and
    // text() returns it unchanged.
    EXPECT_EQ(button(dialog, "btn_si")->text(), QStringLiteral("&SI"));
    EXPECT_EQ(button(dialog, "btn_no")->text(), QStringLiteral("&No"));
    EXPECT_EQ(button(dialog, "btn_annulla")->text(), QStringLiteral("Annulla"));
}

TEST(ErrorDialog, CopyTextPutsTheUnreplacedTextOnTheClipboard) {
    const QString text = QStringLiteral("Errore\r\n\r\n[Sybase][ODBC Driver][Adaptive Server "
                                        "Anywhere]Column not found");
    Tdlg_error_dialog dialog(nullptr, 0, QStringLiteral("MORVANE"), text);
    dialog.show();
    button(dialog, "btn_copy")->click();

    auto& ui = test::script();
    // The clipboard gets the caption, an empty line and the text as it was passed in, with the
    // driver prefix and the CRLF breaks that the memo does not show.
    EXPECT_EQ(ui.clipboard_text(), QStringLiteral("MORVANE\r\n\r\n") + text);
    ASSERT_EQ(ui.shown().size(), 1u);
    const ShownMessage& notice = ui.shown().front();
    EXPECT_EQ(notice.text, QStringLiteral("Messaggio di errore copiato negli appunti.\r\n\r\nUsa "
                                          "CTRL+V per incollarlo in un'altra applicazione."));
    EXPECT_EQ(notice.caption, QStringLiteral("MORVANE"));
    // The modal bit is masked out, so the check covers only the icon and button bits and holds
    // whether or not that bit is set.
    EXPECT_EQ(notice.flags & ~mb::task_modal, 64u);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_TRUE(dialog.isVisible()); // the dialog stays open
    EXPECT_EQ(dialog.result_code(), 0);
}

// Writes through morvane_ini(), the same settings file the program uses, so it has to run before
// the mail button is clicked. Only the port differs between the tests: a live sink, or a port
// where nobody listens.
void configure_mail(int port) {
    IniFile ini = morvane_ini();
    ini.write_string(QStringLiteral("mail"), QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    ini.write_int(QStringLiteral("mail"), QStringLiteral("port"), port);
    ini.write_string(QStringLiteral("mail"), QStringLiteral("sender"),
                     QStringLiteral("morvane@example.com"));
    ini.write_string(QStringLiteral("mail"), QStringLiteral("error_recipient"),
                     QStringLiteral("assistenza@example.com"));
}

TEST(ErrorDialog, MailSendsTheFullTextToTheErrorRecipient) {
    test::SmtpSink sink;
    ASSERT_TRUE(sink.running());
    configure_mail(sink.port());
    const QString text = QStringLiteral("Errore di stampa\r\n\r\n[Sybase][ODBC Driver][Adaptive "
                                        "Server Anywhere]Syntax error");
    Tdlg_error_dialog dialog(nullptr, 16, QStringLiteral("Report vendite"), text);
    dialog.show();

    auto& ui = test::script();
    // The click asks its question before it returns, so the answer must already be waiting in the
    // queue.
    ui.push_answer(answer::no);
    button(dialog, "btn_mail")->click();
    EXPECT_TRUE(sink.messages().isEmpty());
    // After a "no" the question is the only message: nothing is sent and nothing more is reported.
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text,
              QStringLiteral("Vuoi inviare il messaggio di errore per e-mail?"));
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("Report vendite"));
    EXPECT_EQ(ui.shown()[0].flags & ~mb::task_modal, 35u);

    ui.push_answer(answer::yes);
    button(dialog, "btn_mail")->click();
    // Exactly one mail after two clicks shows that only the confirmed click sent something.
    ASSERT_EQ(sink.messages().size(), 1);
    const QJsonObject mail = test::SmtpSink::parse(sink.messages().front());
    EXPECT_EQ(mail[QStringLiteral("rcpt")].toString(), QStringLiteral("assistenza@example.com"));
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Report vendite"));
    // The received body is compared with LF breaks and without outer blanks, because a mail body
    // may end in a line break that the dialog's text lacks. The driver prefix must still be there,
    // unlike in the memo.
    QString expected_body = text;
    expected_body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(mail[QStringLiteral("body")].toString().trimmed(), expected_body);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(ui.shown().back().text,
              QStringLiteral("Messaggio di errore inviato a assistenza@example.com."));
}

TEST(ErrorDialog, AFailedSendIsReportedAndTheDialogStaysOpen) {
    // Nothing listens on this port, so the connection is refused and the send fails without a
    // server.
    configure_mail(test::free_port());
    Tdlg_error_dialog dialog(nullptr, 0, QStringLiteral("MORVANE"), QStringLiteral("testo"));
    dialog.show();
    auto& ui = test::script();
    ui.push_answer(answer::yes);
    button(dialog, "btn_mail")->click();
    // The first message is the question, the second the failure.
    ASSERT_EQ(ui.shown().size(), 2u);
    const ShownMessage& failure = ui.shown()[1];
    // Only the fixed start is compared, as the rest depends on the cause of the failure.
    EXPECT_TRUE(failure.text.startsWith(QStringLiteral("Invio della posta non riuscito: ")))
        << failure.text.toStdString();
    EXPECT_EQ(failure.caption, QStringLiteral("Mail"));
    EXPECT_EQ(failure.icon, Icon::error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result_code(), 0);
}

} // namespace
} // namespace morv
