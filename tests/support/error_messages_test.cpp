/*
 * Checks how errors and messages reach the user: the text is composed from a message plus the
 * exception being handled or a system error, shown through the current interaction, and in some
 * cases appended to an error log. The scripted interaction records each box and supplies the
 * answers, so the tests can compare text, flags, buttons and beeps. Since show_error looks up the
 * exception in flight, it has to be called inside the catch block to include the cause. The
 * guarded wrapper builds on this by turning an exception into one report and a false result.
 */
#include "support/config_folder.h"
#include "support/error_messages.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstring>

namespace morv {
namespace {

using test::script;

// A file that cannot be opened reads as empty text, so a missing log makes the comparison fail
// with nothing to print.
QString read_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Log entries are timed to the minute, so two entries in one test can carry the same heading.
const QString entry_head =
    QStringLiteral("=== \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2} ===================\\n");

TEST(ShowError, OutsideAHandlerShowsTheMessageAndABlankLine) {
    EXPECT_EQ(current_exception_text(), QString());
    const int result =
        show_error(QStringLiteral("Salvataggio fallito"), QStringLiteral("MORVANE"), 0);
    ASSERT_EQ(script().shown().size(), 1u);
    const ShownMessage& shown = script().shown()[0];
    EXPECT_EQ(shown.kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(shown.text, QStringLiteral("Salvataggio fallito\r\n\r\n"));
    EXPECT_EQ(shown.caption, QStringLiteral("MORVANE"));
    EXPECT_EQ(shown.flags, 0u);
    EXPECT_EQ(shown.buttons, std::vector<int>{answer::ok});
    EXPECT_EQ(result, answer::ok);
    // Flags 0 are not an error proper: nothing is logged.
    EXPECT_FALSE(QFile::exists(error_log_path()));
}

TEST(ShowError, InsideAHandlerAppendsTheExceptionText) {
    // Each raise function has to throw, because show_error is called only from the handler.
    // Without a message the exception text stands alone, with no blank line before it; a thrown
    // value that is not an exception type gets a fixed text.
    struct Case {
        QString message;
        std::function<void()> raise;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Errore durante la lettura del file"),
         [] { throw Error(QStringLiteral("File danneggiato")); },
         QStringLiteral("Errore durante la lettura del file\r\n\r\nFile danneggiato")},
        {QString(), [] { throw Error(QStringLiteral("solo questo")); },
         QStringLiteral("solo questo")},
        {QStringLiteral("m"), [] { throw std::runtime_error("std text"); },
         QStringLiteral("m\r\n\r\nstd text")},
        {QStringLiteral("m"), [] { throw 42; }, QStringLiteral("m\r\n\r\nEccezione sconosciuta")},
    };
    for (const auto& c : cases) {
        // Earlier cases would otherwise still be counted in the check for exactly one message.
        script().clear_shown();
        try {
            c.raise();
        } catch (...) {
            show_error(c.message, QStringLiteral("fattura.mrv"), 0);
        }
        ASSERT_EQ(script().shown().size(), 1u);
        EXPECT_EQ(script().shown()[0].text, c.expected);
    }
}

TEST(ShowError, Flags16LogsAnEntryAndLaterErrorsAppend) {
    ASSERT_FALSE(QFile::exists(error_log_path()));
    try {
        // The carriage return is there to show that the log stores plain line feeds.
        throw Error(QStringLiteral("primo\r\nsu due righe"));
    } catch (...) {
        show_error(QString(), QStringLiteral("A"), 16);
    }
    ASSERT_TRUE(QFile::exists(error_log_path()));
    try {
        throw Error(QStringLiteral("boom"));
    } catch (...) {
        show_error(QStringLiteral("Errore durante la lettura del file"), QStringLiteral("B"), 16);
    }
    EXPECT_EQ(error_log_path(), test::config_dir() + QStringLiteral("/runtime_errors.txt"));
    // Both entries must be there in order, each under its own heading, so the second write has to
    // append. The blank line between message and cause shrinks from two CR LF pairs to two line
    // feeds.
    const QRegularExpression whole(
        QStringLiteral("^") + entry_head + QStringLiteral("primo\\nsu due righe\\n") + entry_head +
        QStringLiteral("Errore durante la lettura del file\\n\\nboom\\n$"));
    EXPECT_TRUE(whole.match(read_text(error_log_path())).hasMatch())
        << read_text(error_log_path()).toStdString();
    // The dialog shows the text as composed, line breaks and all.
    EXPECT_EQ(script().shown()[1].text,
              QStringLiteral("Errore durante la lettura del file\r\n\r\nboom"));
}

TEST(ShowError, OtherFlagsAreNotLogged) {
    // Only the exact value 16 is logged. Both 17 and 0x2010 contain 16, so a test of that single
    // bit would wrongly log them.
    for (unsigned flags : {0u, 1u, 17u, 0x10u | 0x2000u}) {
        show_error(QStringLiteral("x"), QStringLiteral("c"), flags);
    }
    EXPECT_FALSE(QFile::exists(error_log_path()));
}

TEST(ShowError, ALogThatCannotBeOpenedIsSkippedAndTheDialogStillShows) {
    // Trouble with the log must not keep the user from seeing the original error.
    ASSERT_TRUE(QDir().mkpath(error_log_path())); // a folder where the file should be
    show_error(QStringLiteral("x"), QStringLiteral("c"), 16);
    EXPECT_EQ(script().shown().size(), 1u);
}

TEST(ShowError, ReturnsTheButtonPressed) {
    script().push_answer(answer::no);
    // The flags 0x101 give yes and no buttons, and the queued answer comes back unchanged as the
    // result.
    EXPECT_EQ(show_error(QStringLiteral("Continuare?"), QStringLiteral("c"), 0x101), answer::no);
    EXPECT_EQ(script().shown()[0].buttons, (std::vector<int>{answer::yes, answer::no}));
}

// An interaction whose error dialog cannot be shown.
class BrokenDialogInteraction : public ScriptedInteraction {
public:
    // Only the error dialog fails; message boxes are still recorded by the base class, which makes
    // the fallback visible.
    int error_dialog(const QString&, const QString&, unsigned) override {
        throw std::runtime_error("no dialog");
    }
};

TEST(ShowError, FallsBackToAMessageBoxWhenTheDialogFails) {
    auto broken = std::make_unique<BrokenDialogInteraction>();
    // Taken before the move, since ownership then passes to the scope. The reference stays usable
    // as long as the scope lives, which is to the end of the test.
    BrokenDialogInteraction& seen = *broken;
    ScopedInteraction scope(std::move(broken));
    try {
        throw Error(QStringLiteral("boom"));
    } catch (...) {
        show_error(QStringLiteral("m"), QStringLiteral("c"), 16);
    }
    ASSERT_EQ(seen.shown().size(), 1u);
    EXPECT_EQ(seen.shown()[0].kind, ShownMessage::Kind::message);
    EXPECT_EQ(seen.shown()[0].text, QStringLiteral("m\r\n\r\nboom"));
    // The fallback keeps the composed text and the flags, and adds the modal flag as the other
    // message boxes do.
    EXPECT_EQ(seen.shown()[0].flags, 16u | mb::task_modal);
    EXPECT_EQ(seen.beeps(), 1);
}

TEST(ShowMessage, BeepsOnceAndIsTaskModal) {
    script().push_answer(answer::cancel);
    EXPECT_EQ(
        show_message(QStringLiteral("Vuoi salvare le modifiche?"), QStringLiteral("MORVANE"), 35),
        answer::cancel);
    EXPECT_EQ(script().beeps(), 1);
    const ShownMessage& shown = script().shown()[0];
    EXPECT_EQ(shown.kind, ShownMessage::Kind::message);
    // The modal flag is added to whatever the caller passes, while the buttons and icon still
    // follow from 35.
    EXPECT_EQ(shown.flags, 35u | mb::task_modal);
    EXPECT_EQ(shown.icon, Icon::question);
    EXPECT_EQ(shown.caption, QStringLiteral("MORVANE"));

    show_message_no_beep(QStringLiteral("t"), QStringLiteral("c"), 64);
    // The count stays at one: the second box makes no sound but is still task modal.
    EXPECT_EQ(script().beeps(), 1);
    EXPECT_EQ(script().shown()[1].flags, 64u | mb::task_modal);
}

TEST(ShowSystemError, AppendsTheSystemText) {
    show_system_error(QStringLiteral("Impossibile avviare"), QStringLiteral("c"), 16, ENOENT);
    // Code 0 means no error, so nothing follows the blank line.
    show_system_error(QStringLiteral("Nulla"), QStringLiteral("c"), 16, 0);
    // A number the system has no text for is named in the message, so the user still has something
    // to report.
    show_system_error(QStringLiteral("Strano"), QStringLiteral("c"), 16, 9999);
    // Without a code argument errno is used. It is set directly before the call because other
    // library calls may change it.
    errno = EACCES;
    show_system_error(QStringLiteral("Da errno"), QStringLiteral("c"), 16);
    const QStringList texts = script().texts();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], QStringLiteral("Impossibile avviare\r\n\r\n") +
                            QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(texts[1], QStringLiteral("Nulla\r\n\r\n"));
    EXPECT_EQ(texts[2], QStringLiteral("Strano\r\n\r\nErrore di sistema 9999"));
    EXPECT_EQ(texts[3],
              QStringLiteral("Da errno\r\n\r\n") + QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(script().beeps(), 4);
}

TEST(Guarded, CompletesAbandonsSilentlyOrReportsOnce) {
    int runs = 0;
    EXPECT_TRUE(guarded(QStringLiteral("m"), QStringLiteral("c"), [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    // Abandoning returns false but shows and logs nothing, because code that abandons may already
    // have told the user; a second box would repeat the failure.
    EXPECT_FALSE(guarded(QStringLiteral("m"), QStringLiteral("c"), [] { abandon(); }));
    EXPECT_TRUE(script().shown().empty());
    EXPECT_FALSE(QFile::exists(error_log_path()));

    EXPECT_FALSE(guarded(QStringLiteral("Errore durante la copia degli oggetti"),
                         QStringLiteral("MORVANE"),
                         [] { throw Error(QStringLiteral("disco pieno")); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("Errore durante la copia degli oggetti\r\n\r\ndisco pieno"));
    // Other exceptions are reported with flags 16, which is what puts them in the error log as
    // well.
    EXPECT_EQ(script().shown()[0].flags, 16u);
    EXPECT_TRUE(read_text(error_log_path()).contains(QStringLiteral("disco pieno")));
}

TEST(ErrorDialogMemo, ReplacesTheDriverPrefixAndTheGeneralErrorLine) {
    const QString text = QStringLiteral(
        "Errore SQL\r\n\r\n[SYBASE][odbc driver][Adaptive Server Anywhere]Table 'x' not found"
        "\r\ngeneral sql error.\r\nfine");
    // The bracketed driver prefix is replaced by a line break, giving three in a row before Table.
    // The general error line disappears together with one break, so the last line follows
    // directly.
    EXPECT_EQ(error_dialog_memo_text(text),
              QStringLiteral("Errore SQL\r\n\r\n\r\nTable 'x' not found\r\nfine"));
    EXPECT_EQ(error_dialog_memo_text(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(CopyToClipboard, PutsThePlainText) {
    // Line breaks must arrive as they were given, without conversion to single line feeds.
    copy_to_clipboard(QStringLiteral("caption\r\n\r\ntext"));
    EXPECT_EQ(script().clipboard_text(), QStringLiteral("caption\r\n\r\ntext"));
}

} // namespace
} // namespace morv
