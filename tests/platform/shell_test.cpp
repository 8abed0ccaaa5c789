/*
 * Runs the opening of files through a real desktop association, with xdg-mime and a recording
 * script standing at the far end, and checks the messages shown when opening fails. The fixture
 * points the XDG folders at a temporary tree first, and the tests then install types and desktop
 * entries there before asking for a file to be opened. Messages and beeps are read back from the
 * shared test script object. The last tests need no desktop and cover the expansion and quoting of
 * Exec lines by themselves.
 */
#include "platform/shell.h"

#include "platform/desktop_entry.h"
#include "platform_testing.h"
#include "support/debug_log.h"
#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::EnvGuard;
using test::read_file;
using test::write_file;

// A desktop of our own: XDG folders in temporary places, no display, no browser, so that
// nothing of the machine's own associations takes part.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::temp_dir();
        // The environment has to be in place before the first xdg-mime process starts, because a
        // child process inherits it at launch.
        env_.set("XDG_DATA_HOME", root_ + QStringLiteral("/data"));
        env_.set("XDG_CONFIG_HOME", root_ + QStringLiteral("/config"));
        env_.set("XDG_DATA_DIRS", root_ + QStringLiteral("/system"));
        env_.set("HOME", root_ + QStringLiteral("/home"));
        env_.set("BROWSER", QStringLiteral("morvane-test-no-browser"));
        env_.unset("DISPLAY");
        env_.unset("WAYLAND_DISPLAY");
        env_.unset("XDG_CURRENT_DESKTOP");
        for (const char* dir : {"/data", "/config", "/system", "/home"})
            QDir().mkpath(root_ + QString::fromLatin1(dir));
    }

    // Waits for the tool to end and returns its trimmed output. A tool that could not be started
    // gives an empty string, which then fails the comparison in the queries; the install and
    // default calls ignore the result.
    QString xdg_mime(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), args);
        p.waitForFinished();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    QString root_;
    EnvGuard env_;
};

TEST_F(Desktop, TheAssociatedProgramGetsTheFileNameIntact) {
    // Defines a MIME type by file name pattern. The file opened later ends in .MORVTEST, so the
    // match also has to work across case.
    write_file(root_ + QStringLiteral("/morvane-test.xml"),
               "<?xml version=\"1.0\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"application/x-morvane-test\"><glob pattern=\"*.morvtest\"/>"
               "</mime-type>\n</mime-info>\n");
    xdg_mime({QStringLiteral("install"), QStringLiteral("--mode"), QStringLiteral("user"),
              root_ + QStringLiteral("/morvane-test.xml")});

    // The program records its arguments, NUL-separated, then renames the record into place.
    const QString record = root_ + QStringLiteral("/args");
    // The space and the dollar sign in the script's own path put exec_argument to the test when
    // the desktop entry is written. The rename matters because the test waits for the record to
    // exist: writing to it directly could let a half-written list be read.
    const QString script = write_file(root_ + QStringLiteral("/bin dir/record $args.sh"),
                                      ("#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record +
                                       ".tmp' && mv '" + record + ".tmp' '" + record + "'\n")
                                          .toLocal8Bit());
    // The entry names the script itself as the program, so it must be executable by its owner.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write_file(root_ + QStringLiteral("/data/applications/morvtest.desktop"),
               ("[Desktop Entry]\nType=Application\nName=Registratore\nExec=" +
                exec_argument(script) + " --first %f\nMimeType=application/x-morvane-test;\n")
                   .toUtf8());
    xdg_mime({QStringLiteral("default"), QStringLiteral("morvtest.desktop"),
              QStringLiteral("application/x-morvane-test")});

    const QString folder = root_ + QStringLiteral("/report dir");
    const QString file = write_file(folder + QStringLiteral("/il mio report 'v2'.MORVTEST"), "x");
    // The first case gives a full path. The second gives a bare name and a semicolon-separated
    // folder list whose first folder does not exist, so the search has to go on to the second one.
    const struct {
        QString name;
        QString dir_list;
    } cases[] = {
        {file, QString()},
        {QStringLiteral("il mio report 'v2'.MORVTEST"), QStringLiteral("/nonexistent;") + folder}};
    for (const auto& c : cases) {
        // Without this, the second case would find the first one's record at once and compare
        // stale arguments.
        QFile::remove(record);
        EXPECT_TRUE(open_with_associated_program(c.name, false, c.dir_list));
        ASSERT_TRUE(test::wait_for_file(record)) << c.name.toStdString();
        // Built from a count and a character, because a C string literal holding just a NUL would
        // convert to an empty array. Each argument in the record ends with one NUL, the last
        // included.
        const QByteArray nul(1, '\0');
        EXPECT_EQ(read_file(record), "--first" + nul + file.toLocal8Bit() + nul);
    }
    EXPECT_TRUE(test::script().shown().empty());
}

TEST_F(Desktop, AFileWithoutAssociationIsReportedByTheShell) {
    const QString file = write_file(root_ + QStringLiteral("/report.LOG"), "log\n");
    EXPECT_FALSE(open_with_associated_program(file));
    auto& ui = test::script();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, QStringLiteral("Apri file"));
    // The reason comes first, then an empty line made of two CR LF pairs, then the full path.
    EXPECT_EQ(ui.shown()[0].text,
              QStringLiteral("Nessuna applicazione associata al file\r\n\r\n") + file);
    EXPECT_EQ(ui.shown()[0].icon, Icon::error);
}

TEST_F(Desktop, MissingFilesAndFoldersHaveTheirOwnTexts) {
    // In the first case the folder exists and the file does not; in the second the folder is
    // missing as well, which selects the other text.
    const struct {
        QString name;
        QString text;
    } cases[] = {
        {root_ + QStringLiteral("/assente.mrv"), QStringLiteral("File non trovato")},
        {root_ + QStringLiteral("/no/assente.mrv"), QStringLiteral("Percorso non trovato")}};
    for (const auto& c : cases) {
        // Messages add up in the shared script object, so the count of one below holds for the
        // second case only after clearing.
        test::script().clear_shown();
        EXPECT_FALSE(open_with_associated_program(c.name));
        ASSERT_EQ(test::script().shown().size(), 1u);
        EXPECT_EQ(test::script().shown()[0].text, c.text + QStringLiteral("\r\n\r\n") + c.name);
    }
}

TEST_F(Desktop, AnEmptyNameOnlyBeeps) {
    EXPECT_FALSE(open_with_associated_program(QString()));
    EXPECT_EQ(test::script().beeps(), 1);
    EXPECT_TRUE(test::script().shown().empty());
}

TEST_F(Desktop, TheDebugLogOpensThroughTheShell) {
    // Connects the log viewer to the shell, which is how view_debug_log ends in the same beep as
    // an empty file name.
    install_debug_log_open_hook();
    // Without a report there is no log name: the shell is asked for nothing and beeps.
    EXPECT_FALSE(view_debug_log());
    EXPECT_EQ(test::script().beeps(), 1);
    // The hook is global and would otherwise stay installed for the tests that follow.
    set_debug_log_open_hook({});
}

TEST_F(Desktop, ReportFilesAreRegisteredForThisProgram) {
    register_mrv_association();
    register_mrv_association(); // a second registration replaces the first
    const QString file = write_file(root_ + QStringLiteral("/Vendite 2024.MRV"), "MRV");
    // The upper-case extension must still lead to the registered type, and the type in turn to the
    // desktop entry checked next.
    EXPECT_EQ(xdg_mime({QStringLiteral("query"), QStringLiteral("filetype"), file}),
              mrv_mime_type());
    EXPECT_EQ(xdg_mime({QStringLiteral("query"), QStringLiteral("default"), mrv_mime_type()}),
              QStringLiteral("morvane.desktop"));
    const auto entry = read_desktop_entry(find_desktop_file(QStringLiteral("morvane.desktop")));
    ASSERT_TRUE(entry.has_value());
    // The registered program is the running executable, here the test binary, followed by the file
    // as one argument in spite of its space.
    EXPECT_EQ(expand_exec(*entry, file),
              QStringList({QCoreApplication::applicationFilePath(), file}));
}

// A line without a file code gets the file appended, and %U receives the plain path as %f does. %c
// gives the name, %% a single percent sign, %i two arguments (--icon and the icon) and %k the
// entry's own path, while %d disappears. An unclosed quote or an empty line gives an empty list,
// with no file appended.
TEST(DesktopEntry, ExecLinesExpand) {
    const struct {
        const char* exec;
        QStringList expected;
    } cases[] = {
        {"viewer %f", {"viewer", "/a b/c.log"}},
        {"\"/opt/my viewer/bin\" --open %U", {"/opt/my viewer/bin", "--open", "/a b/c.log"}},
        {"viewer", {"viewer", "/a b/c.log"}},
        {"viewer --title=%c 100%% %i %k %d %f",
         {"viewer", "--title=Visore", "100%", "--icon", "vis", "/apps/v.desktop", "/a b/c.log"}},
        {"sh -c \"echo \\\"\\$1\\\"\" %F", {"sh", "-c", "echo \"$1\"", "/a b/c.log"}},
        {"\"broken", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        DesktopEntry entry;
        entry.exec = QString::fromLatin1(c.exec);
        entry.name = QStringLiteral("Visore");
        entry.icon = QStringLiteral("vis");
        entry.path = QStringLiteral("/apps/v.desktop");
        EXPECT_EQ(expand_exec(entry, QStringLiteral("/a b/c.log")), c.expected) << c.exec;
    }
}

// A program path goes through exec_argument, a file and read_desktop_entry, and must come out of
// expand_exec unchanged. The characters chosen have a meaning on one of those levels: quotes,
// backslash, dollar and backtick in quoting, the percent sign in field codes, tab and semicolon in
// the file format.
TEST(DesktopEntry, ProgramNamesSurviveQuotingThroughAFile) {
    const QString dir = test::temp_dir();
    const QString programs[] = {QStringLiteral("/usr/bin/plain"),
                                QStringLiteral("/opt/a b/$HOME \"q\" `x` \\back 50%.sh"),
                                QStringLiteral("/opt/tab\there;semi&amp|pipe")};
    for (const QString& program : programs) {
        const QString path =
            write_file(dir + QStringLiteral("/t.desktop"),
                       ("[Desktop Entry]\nExec=" + exec_argument(program) + " %f\n").toUtf8());
        const auto entry = read_desktop_entry(path);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(expand_exec(*entry, QStringLiteral("f")),
                  QStringList({program, QStringLiteral("f")}))
            << program.toStdString();
    }
}

} // namespace
} // namespace morv
