// Saving never destroys what is there: odd targets, the backup's own name, links, modes,
// a kill at any step, a full disk and a read-only folder, for reports and page files.

#include "report_file_testing.h"

#include "model/report_file/page_file.h"
#include "support/error_messages.h"
#include "testkit/mrvtool_run.h"
#include "testkit/scratch_mount.h"

#include <sys/stat.h>
#include <unistd.h>

namespace morv::test {
namespace {

// Hidden and system entries are listed too, so a temporary file with a dotted name or a FIFO left
// in the folder shows up. The sort by name is case-sensitive, which is why "DIR" and "TUBO" come
// before "in.mrv" in the expected lists.
QStringList listing(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The POSIX calls want bytes in the file system's encoding. Callers use constData() of the
// returned temporary within the same expression, since the pointer dies with it.
QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// stat() follows links and doesn't open the file, so asking about a FIFO can't block. When the
// call fails the test is marked as failed, but the zeroed struct is still returned and the caller
// goes on.
struct stat stat_of(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(native(path).constData(), &st), 0) << path;
    return st;
}

// The description line of a report file, empty when the file has none.
QString description_in(const QString& file) {
    // The size check keeps a short or empty file from being indexed past its end; the caller then
    // sees an empty description that doesn't match.
    const QStringList lines = read_lines(file);
    return lines.size() > 2 ? lines[2] : QString();
}

// The reason is built from the errno value, not typed out, because its wording belongs to the
// system the test runs on.
QString no_space(const QString& file) {
    return "Impossibile scrivere <" + file + ">: " + system_error_text(ENOSPC);
}

QString read_only_fs(const QString& file) {
    return "Impossibile scrivere <" + file + ">: " + system_error_text(EROFS);
}

using ReportSafeSaveTest = ReportFileTest;

// The inner folder makes "r.mrv" non-empty, so its survival shows that the save neither removed
// the folder nor moved it aside. The listing proves that no backup and no temporary file were made
// either.
TEST_F(ReportSafeSaveTest, AFolderUnderTheReportsNameIsRefusedBeforeAnythingIsTouched) {
    ASSERT_TRUE(QDir(dir).mkpath("r.mrv/dentro"));
    EXPECT_FALSE(g->save_report(path("r.mrv")));
    EXPECT_EQ(script().texts(),
              QStringList{"Salvataggio fallito\r\n\r\n<" + path("r.mrv") + "> è una cartella"});
    EXPECT_EQ(script().shown().back().icon, Icon::error);
    EXPECT_TRUE(QFileInfo(path("r.mrv/dentro")).isDir());
    EXPECT_EQ(listing(dir), QStringList{"r.mrv"});
}

// Opening a FIFO for writing waits for a reader, and there is none here: a save that opened "TUBO"
// would hang the tool instead of reporting the reason.
TEST_F(ReportSafeSaveTest, UpgradeIntoAFolderOrAFifoLeavesThemAlone) {
    saved_lines("in.mrv");
    ASSERT_TRUE(QDir(dir).mkpath("DIR/dentro"));
    ASSERT_EQ(::mkfifo(native(path("TUBO")).constData(), 0644), 0);
    const struct {
        const char* name;
        const char* reason;
    } targets[] = {{"DIR", "è una cartella"}, {"TUBO", "è una FIFO"}};
    for (const auto& t : targets) {
        // With two paths the upgrade reads the first and writes the second, so the exit code and
        // the message concern the target and not "in.mrv".
        const tool_run run = run_mrvtool({"upgrade", path("in.mrv"), path(t.name)});
        EXPECT_EQ(run.code, 1) << t.name;
        EXPECT_EQ(run.out.trimmed(), path(t.name) + ": Salvataggio fallito: <" + path(t.name) +
                                         "> " + QString::fromUtf8(t.reason));
    }
    EXPECT_TRUE(QFileInfo(path("DIR/dentro")).isDir());
    const struct stat fifo = stat_of(path("TUBO"));
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    EXPECT_EQ(listing(dir), QStringList({"DIR", "TUBO", "in.mrv"}));
}

// A save that replaced the name itself would turn the link into a plain file and leave the old
// text in "reale.mrv". Both are checked.
TEST_F(ReportSafeSaveTest, AReportReachedThroughALinkIsSavedThroughIt) {
    g->descrizione_report = "prima";
    saved_lines("reale.mrv");
    const QByteArray first = file_bytes(path("reale.mrv"));
    ASSERT_EQ(::symlink(native(path("reale.mrv")).constData(), native(path("r.mrv")).constData()),
              0);
    g->descrizione_report = "seconda";
    ASSERT_TRUE(g->save_report(path("r.mrv"))) << script().texts().join(" | ");
    EXPECT_TRUE(QFileInfo(path("r.mrv")).isSymLink());
    EXPECT_EQ(description_in(path("reale.mrv")), "seconda");
    // The backup takes its name from the link, not from the file behind it: the old bytes of
    // "reale.mrv" are in "r.~MR", and the listing shows no "reale.~MR".
    EXPECT_EQ(file_bytes(path("r.~MR")), first);
    EXPECT_EQ(listing(dir), QStringList({"r.mrv", "r.~MR", "reale.mrv"}));
}

// The backup name of "X.~MR" is "X.~MR" itself. Treating it as an old backup to clear away would
// delete the report being saved, so the save has to go through with no backup and no question.
TEST_F(ReportSafeSaveTest, AReportNamedWithTheBackupExtensionIsNeverDeleted) {
    g->descrizione_report = "prima";
    saved_lines("X.~MR");
    g->descrizione_report = "seconda";
    // Were the backup question asked, this answer would abandon the save.
    script().push_answer(answer::no);
    EXPECT_TRUE(g->save_report(path("X.~MR"))) << script().texts().join(" | ");
    EXPECT_TRUE(script().shown().empty());
    EXPECT_EQ(description_in(path("X.~MR")), "seconda");
    EXPECT_EQ(listing(dir), QStringList{"X.~MR"});
}

// Mode 0604 is one that a usual umask doesn't produce, so finding it after the second save means
// it was carried over from the old file. Changing the owner needs privileges; without them the
// test stops before its checks.
TEST_F(ReportSafeSaveTest, TheReportKeepsItsModeAndOwnerANewOneGetsTheUmask) {
    saved_lines();
    ASSERT_EQ(::chmod(native(path("r.mrv")).constData(), 0604), 0);
    if (::chown(native(path("r.mrv")).constData(), 4321, 4322) != 0)
        GTEST_SKIP() << "chown needs the super-user";
    saved_lines();
    const struct stat kept = stat_of(path("r.mrv"));
    EXPECT_EQ(kept.st_mode & 07777, 0604u);
    EXPECT_EQ(kept.st_uid, 4321u);
    EXPECT_EQ(kept.st_gid, 4322u);

    // The umask belongs to the whole process. It is put back before the result is asserted,
    // because a failing ASSERT returns at once and would leave it changed for later tests. The
    // expected mode is 0666 without the 027 bits, which is 0640.
    const mode_t previous = ::umask(027);
    const bool saved = g->save_report(path("nuovo.mrv"));
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(stat_of(path("nuovo.mrv")).st_mode & 07777, 0640u);
}

// A kill at each step of a save: the helper process is mrvtool upgrading a report in
// place, stopped by the save's stop point.
struct kill_step {
    // Passed to the helper process in MORVANE_SAVE_STOP_AT and also used as the test's name, so it
    // may hold only letters, digits and underscores.
    const char* step;
    bool report_is_new; // the report's name already holds the new file
    bool backup_is_old_report;
};

class ReportSaveKillTest : public ReportFileTest,
                           public ::testing::WithParamInterface<kill_step> {};

// Two saves set up contents that can be told apart: "primo" ends in the backup and "secondo" in
// the report. The bytes found after the kill then show which file each name holds.
TEST_P(ReportSaveKillTest, TheReportsNameHoldsACompleteFileAndTheBackupIsIntact) {
    g->descrizione_report = "primo";
    saved_lines();
    g->descrizione_report = "secondo";
    saved_lines();
    const QByteArray report = file_bytes(path("r.mrv"));
    const QByteArray backup = file_bytes(path("r.~MR"));

    // The save runs in a process of its own because the stop ends it abruptly. The crash is
    // asserted first: a run that finished normally would say nothing about the step.
    const tool_run run = run_mrvtool({"upgrade", path("r.mrv")},
                                     {QStringLiteral("MORVANE_SAVE_STOP_AT=") + GetParam().step});
    ASSERT_TRUE(run.crashed) << run.out << run.err;

    // Different bytes alone could also mean a truncated file. Loading the report shows that it is
    // complete, and the history entry shows that it came from the upgrade.
    if (GetParam().report_is_new) {
        EXPECT_NE(file_bytes(path("r.mrv")), report);
        ASSERT_TRUE(g->load_report(path("r.mrv"), QString())) << script().texts().join(" | ");
        EXPECT_EQ(g->descrizione_report, "secondo");
        ASSERT_FALSE(g->save_history.isEmpty());
        EXPECT_TRUE(g->save_history.front().contains("aggiornamento dalla versione 571"))
            << g->save_history.front();
    } else {
        EXPECT_EQ(file_bytes(path("r.mrv")), report);
    }
    // Before the link step the backup is still the one with "primo"; from "backup_linked" on it
    // holds the report as it was just before the upgrade.
    EXPECT_EQ(file_bytes(path("r.~MR")), GetParam().backup_is_old_report ? report : backup);
}

// At "backup_linked" the backup is already new while the report is still old, so the report's name
// is never empty between the steps.
INSTANTIATE_TEST_SUITE_P(Steps, ReportSaveKillTest,
                         ::testing::Values(kill_step{"temp_written", false, false},
                                           kill_step{"temp_synced", false, false},
                                           kill_step{"backup_linked", false, true},
                                           kill_step{"renamed", true, true}),
                         [](const auto& info) { return std::string(info.param.step); });

class DiskFailureTest : public ReportFileTest {
protected:
    // A report with its backup and a logical-page file on the small disk.
    void SetUp() override {
        ReportFileTest::SetUp();
        // Without the mount there is nothing to prepare. Each test repeats the check with its skip
        // macro, which must come before any use of the disk.
        if (!disk.mounted())
            return;
        g->descrizione_report = "primo";
        ASSERT_TRUE(g->save_report(disk.file("r.mrv")));
        g->descrizione_report = "secondo";
        ASSERT_TRUE(g->save_report(disk.file("r.mrv")));
        g->page_info[1].description = "copertina";
        g->page_info[1].external_file = disk.file("p.vxp");
        ASSERT_TRUE(export_logical_page(1, false));
        report = file_bytes(disk.file("r.mrv"));
        backup = file_bytes(disk.file("r.~MR"));
        page_file = file_bytes(disk.file("p.vxp"));
        // The report and the page are changed after their bytes were taken, so a save that got
        // through would differ from the copies. The modified flag is set for the check that a
        // failed save keeps it.
        g->descrizione_report = "terzo";
        g->page_info[1].description = "retro";
        g->set_modified(true);
        script().clear_shown();
    }

    // Comparing the listing with the one taken before the saves also catches a temporary file left
    // behind by a failed write.
    void expect_untouched(const QStringList& before) {
        EXPECT_EQ(file_bytes(disk.file("r.mrv")), report);
        EXPECT_EQ(file_bytes(disk.file("r.~MR")), backup);
        EXPECT_EQ(file_bytes(disk.file("p.vxp")), page_file);
        EXPECT_EQ(listing(disk.path()), before);
    }

    scratch_mount disk;
    QByteArray report, backup, page_file;
};

TEST_F(DiskFailureTest, AFullDiskLeavesReportBackupAndPageFileAsTheyWere) {
    MORV_SKIP_WITHOUT_MOUNT(disk);
    // The disk is filled before the listing is taken, so whatever the filling leaves in the folder
    // counts on both sides of the comparison.
    disk.fill();
    const QStringList before = listing(disk.path());

    EXPECT_FALSE(g->save_report(disk.file("r.mrv")));
    EXPECT_EQ(script().texts(),
              QStringList{"Salvataggio fallito\r\n\r\n" + no_space(disk.file("r.mrv"))});
    EXPECT_TRUE(g->modified);

    script().clear_shown();
    EXPECT_FALSE(export_logical_page(1, false));
    EXPECT_EQ(script().texts(), QStringList{"Errore durante il salvataggio della pagina logica"
                                            "\r\n\r\n" +
                                            no_space(disk.file("p.vxp"))});
    expect_untouched(before);
}

TEST_F(DiskFailureTest, AReadOnlyFolderLeavesEverythingAsItWas) {
    MORV_SKIP_WITHOUT_MOUNT(disk);
    ASSERT_TRUE(disk.make_read_only());
    const QStringList before = listing(disk.path());

    // An existing report is refused by the read-only check, with its path in capitals. A new name
    // has no file to check, so its save gets as far as writing and reports the system's reason.
    EXPECT_FALSE(g->save_report(disk.file("r.mrv")));
    EXPECT_EQ(script().texts(),
              QStringList{"Il file " + disk.file("r.mrv").toUpper() + " è di sola lettura"});

    script().clear_shown();
    EXPECT_FALSE(g->save_report(disk.file("nuovo.mrv")));
    EXPECT_EQ(script().texts(),
              QStringList{"Salvataggio fallito\r\n\r\n" + read_only_fs(disk.file("nuovo.mrv"))});

    script().clear_shown();
    EXPECT_FALSE(export_logical_page(1, false));
    EXPECT_EQ(script().texts(), QStringList{"Errore durante il salvataggio della pagina logica"
                                            "\r\n\r\n" +
                                            read_only_fs(disk.file("p.vxp"))});
    expect_untouched(before);
}

TEST_F(ReportSafeSaveTest, APageFileThatIsAFolderIsRefusedWithTheReason) {
    ASSERT_TRUE(QDir(dir).mkpath("p.vxp/dentro"));
    g->page_info[1].description = "copertina";
    g->page_info[1].external_file = path("p.vxp");
    EXPECT_FALSE(export_logical_page(1, false));
    EXPECT_EQ(script().texts(), QStringList{"Errore durante il salvataggio della pagina logica"
                                            "\r\n\r\n<" +
                                            path("p.vxp") + "> è una cartella"});
    EXPECT_TRUE(QFileInfo(path("p.vxp/dentro")).isDir());
}

} // namespace
} // namespace morv::test
