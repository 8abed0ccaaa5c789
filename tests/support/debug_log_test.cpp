/*
 * Checks the SQL debug log that a print run writes beside the report file, from the opening banner
 * through headed entries to the closing banner. The log takes its settings, path and page numbers
 * from a context installed globally, and entries are written only between open and close. The
 * fixture installs a context the tests can alter at will, and compares the whole file with a
 * pattern because the timestamps vary. Other tests cover failed writes, deletion, viewing through
 * a hook, and trace points, which can also appear on screen while keys are held.
 */
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv {
namespace {

using test::script;

// The log keeps a pointer to this object and asks it again as it goes, so a test can change a
// field after SetUp, even in the middle of a run. The defaults describe a run with debugging on,
// trace events off and one logical page.
struct ReportContext : DebugLogContext {
    bool debug = true;
    bool all_events = false;
    QString file;
    int pages = 1;
    int current = 1;
    bool sql_debug() const override { return debug; }
    bool log_all_events() const override { return all_events; }
    QString report_file_name() const override { return file; }
    int logical_page_count() const override { return pages; }
    int current_logical_page() const override { return current; }
};

// A regular expression fragment; only the shape of the time is checked, since its value depends on
// the clock.
const QString ts = QStringLiteral("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}");
const QString start_banner =
    QStringLiteral("\\|{17} start of print ") + ts + QStringLiteral(" \\|{13}\\n");
const QString end_banner =
    QStringLiteral("\\|{12} end of print ") + ts + QStringLiteral(" \\|{12}\\n\\n");

// The label is inserted as a pattern, so callers must escape brackets and other special characters
// in it.
QString header(const QString& label_pattern) {
    return QStringLiteral("/\\*{20} ") + ts + QLatin1Char(' ') + label_pattern +
           QStringLiteral(" \\*/\\n");
}

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log path is derived from this name, so the log lands in the temporary folder too.
        context.file = test::temp_dir() + QStringLiteral("/fattura.mrv");
        set_debug_log_context(&context);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave the log open, and that state is global.
        // Closing comes before the context is removed because the context belongs to this fixture
        // and dies with it.
        debug_log_close();
        set_debug_log_context(nullptr);
    }
    // A log that cannot be opened reads as empty text, so tests that need the file to be absent
    // check for that directly.
    QString log_text() const {
        QFile file(debug_log_path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The pattern is anchored at both ends, so a stray entry or a second banner makes the match
    // fail.
    void expect_log(const QString& body_pattern) const {
        const QRegularExpression whole(QStringLiteral("^") + body_pattern + QStringLiteral("$"));
        EXPECT_TRUE(whole.match(log_text()).hasMatch()) << log_text().toStdString();
    }
    ReportContext context;
};

TEST_F(DebugLogTest, PathReplacesTheReportExtension) {
    // Only the last extension is replaced, in either case: fattura.2024.MRV keeps its .2024. A dot
    // in a folder name is not an extension, and an empty report name gives no log path.
    const std::pair<const char*, const char*> cases[] = {
        {"/reports/fattura.mrv", "/reports/fattura.LOG"},
        {"/reports/fattura.2024.MRV", "/reports/fattura.2024.LOG"},
        {"/reports.old/fattura", "/reports.old/fattura.LOG"},
        {"", ""},
    };
    for (const auto& [report, log] : cases) {
        context.file = QString::fromUtf8(report);
        EXPECT_EQ(debug_log_path(), QString::fromUtf8(log));
    }
    set_debug_log_context(nullptr);
    EXPECT_EQ(debug_log_path(), QString());
}

TEST_F(DebugLogTest, OneLogicalPageRunHasHeadersWithoutThePagePart) {
    debug_log_open();
    ASSERT_TRUE(debug_log_is_open());
    // The database name joins the label in brackets, and the missing semicolon is added to the
    // statement.
    debug_log_query(QStringLiteral("select * from clienti"), QStringLiteral("DBDEMO"),
                    QStringLiteral("Sezione 1"), false);
    debug_log_close();
    EXPECT_FALSE(debug_log_is_open());
    expect_log(start_banner + header(QStringLiteral("Sezione 1 \\[DBDEMO\\]")) +
               QStringLiteral("select \\* from clienti;\\n\\n") + end_banner);
}

TEST_F(DebugLogTest, SeveralLogicalPagesNameTheCurrentOne) {
    // With more than one logical page the header names the current one before the label; with a
    // single page that part is left out.
    context.pages = 3;
    context.current = 2;
    debug_log_open();
    debug_log_entry(QStringLiteral("select 1"), QStringLiteral("SQL script #1"), false);
    debug_log_close();
    expect_log(start_banner + header(QStringLiteral("-- page 2 -- SQL script #1")) +
               QStringLiteral("select 1;\\n\\n") + end_banner);
}

TEST_F(DebugLogTest, StatementsEndWithOneSemicolonAndLoseTrailingBreaks) {
    // Trailing line breaks go first, then a semicolon is added if none is there, so a statement
    // that has one does not get two. Text made only of breaks ends up empty and gets no semicolon,
    // but its header and the blank line after it are still written.
    const std::pair<const char*, const char*> cases[] = {
        {"select 1;", "select 1;\n"},
        {"select 1\r\n\r\n", "select 1;\n"},
        {"update t set a = 1;\r\n", "update t set a = 1;\n"},
        {"select a\r\nfrom t", "select a\nfrom t;\n"},
        {"\r\n", ""},
        {"", ""},
    };
    for (const auto& [text, body] : cases) {
        // The log is appended to, so without this the second case would find the first one's block
        // before its own.
        QFile::remove(debug_log_path());
        debug_log_open();
        debug_log_entry(QString::fromUtf8(text), QStringLiteral("x"), false);
        debug_log_close();
        expect_log(start_banner + header(QStringLiteral("x")) +
                   QRegularExpression::escape(QString::fromUtf8(body)) + QStringLiteral("\\n") +
                   end_banner);
    }
}

TEST_F(DebugLogTest, ANoteOfThreeLinesIsThreeCommentLines) {
    debug_log_open();
    // The last argument marks the text as a note, so each line gets a comment prefix and no
    // semicolon. The break at the end must not produce a fourth, empty comment line.
    debug_log_entry(QStringLiteral("primo\r\nsecondo\r\nterzo\r\n"),
                    QStringLiteral("result of list()"), true);
    debug_log_close();
    expect_log(start_banner + header(QStringLiteral("result of list\\(\\)")) +
               QStringLiteral("--\tprimo\\n--\tsecondo\\n--\tterzo\\n\\n") + end_banner);
}

TEST_F(DebugLogTest, TracePointsWriteNotesOnlyWithBothSettings) {
    context.all_events = true;
    context.debug = false;
    debug_log_open();
    trace(QStringLiteral("start"), QStringLiteral("print_report.impagina()"));
    debug_log_close();
    // With debugging off, even opening the log must leave no file behind.
    EXPECT_FALSE(QFile::exists(debug_log_path()));

    context.debug = true;
    trace(QStringLiteral("fuori dal run"), QStringLiteral("LOAD")); // no run: dropped
    debug_log_open();
    trace(QStringLiteral("start"), QStringLiteral("print_report.impagina()"));
    // The setting is looked up at each trace call, so turning it off during a run stops the notes
    // while the log stays open.
    context.all_events = false;
    trace(QStringLiteral("not written"), QStringLiteral("LOAD"));
    debug_log_close();
    expect_log(start_banner + header(QStringLiteral("print_report.impagina\\(\\)")) +
               QStringLiteral("--\tstart\\n\\n") + end_banner);
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(DebugLogTest, TwoRunsAppendTwoBlocks) {
    for (int run = 1; run <= 2; ++run) {
        debug_log_open();
        debug_log_open(); // already open: no second banner
        debug_log_entry(QStringLiteral("select %1").arg(run), QStringLiteral("q"), false);
        debug_log_close();
    }
    const QString block = start_banner + header(QStringLiteral("q"));
    expect_log(block + QStringLiteral("select 1;\\n\\n") + end_banner + block +
               QStringLiteral("select 2;\\n\\n") + end_banner);
}

TEST_F(DebugLogTest, DeletingTwiceReportsSuccessThenMissing) {
    debug_log_open();
    debug_log_close();
    const QString path = debug_log_path();
    ASSERT_TRUE(QFile::exists(path));
    // The first call finds the file and removes it; the second finds nothing and must say so
    // instead of reporting success again.
    delete_debug_log();
    delete_debug_log();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].text, QStringLiteral("Debug log eliminato\r\n\r\n") + path);
    EXPECT_EQ(script().shown()[0].flags, 64u | mb::task_modal);
    EXPECT_EQ(script().shown()[1].text,
              QStringLiteral("File non esistente o non accessibile\r\n\r\n") + path);
    EXPECT_EQ(script().shown()[1].flags, 16u | mb::task_modal);
    for (const auto& shown : script().shown())
        EXPECT_EQ(shown.caption, QStringLiteral("MORVANE"));
    EXPECT_EQ(script().beeps(), 2);
}

TEST_F(DebugLogTest, ALogThatCannotBeDeletedSaysSo) {
    const QString path = debug_log_path();
    // A folder with something in it exists at the log path but cannot be removed as a file, which
    // separates this message from the one for a missing log.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    delete_debug_log();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("IMPOSSIBILE eliminare il debug log\r\n\r\n") + path);
    EXPECT_EQ(script().shown()[0].flags, 16u | mb::task_modal);
}

TEST_F(DebugLogTest, ABannerThatCannotBeWrittenKeepsTheLogClosed) {
    // Opening /dev/full succeeds, but writes to it fail for lack of space. The log therefore has
    // to notice a failed banner, not just a failed open.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), debug_log_path()));
    debug_log_open();
    EXPECT_FALSE(debug_log_is_open());
    debug_log_entry(QStringLiteral("select 1"), QStringLiteral("q"), false);
    // A banner that fails is silent, unlike an entry that fails later in the run.
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(DebugLogTest, AFailedEntryIsReportedAndClosesTheLog) {
    // A pipe whose reader goes away: the banner gets through, the entry does not.
    const QByteArray fifo = debug_log_path().toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The read end must exist before the log opens, because opening a pipe for writing waits for a
    // reader. O_NONBLOCK keeps this call from waiting for a writer in turn.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Writing to a pipe without a reader raises SIGPIPE, which would end the test process; when
    // ignored, the write returns an error instead.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    debug_log_open();
    ASSERT_TRUE(debug_log_is_open());
    char banner[256];
    // Getting bytes here shows that the banner is flushed while opening and does not sit in a
    // buffer until close.
    EXPECT_GT(::read(reader, banner, sizeof banner), 0);
    ::close(reader);

    debug_log_entry(QStringLiteral("select 1"), QStringLiteral("q"), false);
    std::signal(SIGPIPE, previous);

    EXPECT_FALSE(debug_log_is_open());
    ASSERT_EQ(script().shown().size(), 1u);
    const ShownMessage& shown = script().shown()[0];
    EXPECT_EQ(shown.kind, ShownMessage::Kind::error_dialog);
    EXPECT_TRUE(shown.text.startsWith(
        QStringLiteral("Errore durante la generazione del file di LOG\r\n\r\n")));
    // The fixed sentence and its blank line take 45 + 4 = 49 characters, so more than 50 means
    // that a cause was added after them.
    EXPECT_GT(shown.text.size(), 50);
    EXPECT_EQ(shown.caption, QStringLiteral("MORVANE"));
    EXPECT_EQ(shown.flags, 16u);
    EXPECT_TRUE(QFile::exists(error_log_path()));
    // The rest of the run is dropped without further messages.
    debug_log_entry(QStringLiteral("select 2"), QStringLiteral("q"), false);
    // The failed entry closed the log, so this one meets a closed log and is dropped without
    // another message.
    EXPECT_EQ(script().shown().size(), 1u);
}

TEST_F(DebugLogTest, TraceShowsOnScreenWhileShiftAndCtrlAreHeld) {
    struct Case {
        KeyState keys;
        bool force;
        bool shown;
    };
    // The first two keys must both be held, and then either the third key or force is needed.
    // Force alone is not enough: the last two cases each lack one of the first two keys.
    const Case cases[] = {
        {{true, true, false, false}, true, true},   {{true, true, true, false}, false, true},
        {{true, true, false, false}, false, false}, {{false, true, true, false}, true, false},
        {{true, false, true, false}, true, false},
    };
    set_debug_log_context(nullptr); // the screen part needs no global context
    for (const auto& c : cases) {
        script().clear_shown();
        script().hold_keys(c.keys);
        trace(QStringLiteral("valore 12"), QStringLiteral("Reading DB column"), c.force);
        ASSERT_EQ(script().shown().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::error_dialog);
            EXPECT_EQ(script().shown()[0].text, QStringLiteral("valore 12\r\n\r\n"));
            EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Reading DB column"));
            // With flags 0 the dialog is not recorded as an error, which is why no error log
            // exists at the end.
            EXPECT_EQ(script().shown()[0].flags, 0u);
        }
    }
    EXPECT_FALSE(QFile::exists(error_log_path()));
}

TEST_F(DebugLogTest, ViewGoesThroughTheInstalledHook) {
    // With no hook installed there is nothing to open the file with, and the call returns false.
    EXPECT_FALSE(view_debug_log());
    QString opened;
    auto previous = set_debug_log_open_hook([&](const QString& file) {
        opened = file;
        return true;
    });
    EXPECT_TRUE(view_debug_log());
    EXPECT_EQ(opened, debug_log_path());
    // The hook holds a reference to the local variable opened, so it must be taken out before the
    // test returns. Putting back the previous one also restores the state checked on the next
    // line.
    set_debug_log_open_hook(std::move(previous));
    EXPECT_FALSE(view_debug_log());
}

TEST(DebugModeNotice, NamesTheAdvancedMode) {
    EXPECT_EQ(debug_mode_notice(false), QStringLiteral("Report in esecuzione in modalità debug"));
    EXPECT_EQ(debug_mode_notice(true),
              QStringLiteral("Report in esecuzione in modalità debug [avanzata]"));
}

} // namespace
} // namespace morv
