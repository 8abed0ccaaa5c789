/*
 * Checks what saving and loading a report leave on disk, in memory and on the screen. Most tests
 * save through the fixture, put an obstacle in the way such as a read-only file, a folder under
 * the backup's name or an object that can't be written, then save again and compare bytes,
 * messages and the modified flag. Replies to questions are queued in the script before the call
 * that asks them. A refused save must leave the old files byte for byte and the report still
 * marked as modified.
 */
#include "report_file_testing.h"

#include "model/report_file/report_file_hooks.h"
#include "support/error_messages.h"

namespace morv::test {
namespace {

// Clears the write bits for owner, group and others. A failing ASSERT here leaves only this
// helper, not the test that called it.
void make_read_only(const QString& file) {
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
}

// A three-letter extension gives way to ".~MR", while the longer ".dati" is kept and the backup's
// is added after it. A dot in a folder name is no extension, with either kind of slash:
// "/r.d/conti" becomes "/r.d/conti.~MR".
TEST(ReportFileNames, BackupNameReplacesAShortExtension) {
    const struct {
        const char* name;
        const char* backup;
    } cases[] = {
        {"/r/conti.mrv", "/r/conti.~MR"},         {"/r/conti", "/r/conti.~MR"},
        {"/r/conti.dati", "/r/conti.dati.~MR"},   {"/r.d/conti", "/r.d/conti.~MR"},
        {"C:\\R.X\\CONTI", "C:\\R.X\\CONTI.~MR"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backup_file_name(c.name), c.backup) << c.name;
}

TEST_F(ReportFileTest, SavingKeepsThePreviousFileAsBackup) {
    g->descrizione_report = "prima";
    saved_lines();
    const QByteArray first = file_bytes(path("r.mrv"));
    g->descrizione_report = "seconda";
    g->set_modified(true);
    saved_lines();
    EXPECT_EQ(file_bytes(path("r.~MR")), first);
    EXPECT_EQ(read_lines(path("r.mrv"))[2], "seconda");
    EXPECT_FALSE(g->modified);
    EXPECT_EQ(g->report_version, 571);
    // No temporary file is left beside the report.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The check comes before the backup step: no "r.~MR" may appear, or a refused save would already
// have changed the folder.
TEST_F(ReportFileTest, ReadOnlyReportIsNotWritten) {
    saved_lines();
    const QByteArray before = file_bytes(path("r.mrv"));
    make_read_only(path("r.mrv"));
    g->descrizione_report = "cambiata";
    g->set_modified(true);
    EXPECT_FALSE(g->save_report(path("r.mrv")));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "Il file " + path("r.mrv").toUpper() + " è di sola lettura");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    EXPECT_EQ(file_bytes(path("r.mrv")), before);
    EXPECT_FALSE(QFileInfo::exists(path("r.~MR")));
    EXPECT_TRUE(g->modified);
}

// Write protection on the old backup counts as a refusal, without a question. The one-line content
// "vecchio" shows that it wasn't overwritten.
TEST_F(ReportFileTest, ReadOnlyBackupIsNotReplaced) {
    saved_lines();
    write_lines(path("r.~MR"), {"vecchio"});
    make_read_only(path("r.~MR"));
    EXPECT_FALSE(g->save_report(path("r.mrv")));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Impossibile rinominare " + path("r.mrv").toUpper() +
                                            " perchè " + path("r.~MR").toUpper() +
                                            " è di sola lettura");
    EXPECT_EQ(read_lines(path("r.~MR")), QStringList{"vecchio"});
}

// Answering no must leave the report as it was; answering yes writes it with no backup, the folder
// still being in the way.
TEST_F(ReportFileTest, BackupThatCannotBeMadeAsksWhetherToSaveAnyway) {
    saved_lines();
    const QByteArray before = file_bytes(path("r.mrv"));
    // A folder in the backup's place can be neither deleted nor replaced by a rename.
    ASSERT_TRUE(QDir(dir).mkdir("r.~MR"));
    g->descrizione_report = "nuova";
    script().push_answer(answer::no);
    EXPECT_FALSE(g->save_report(path("r.mrv")));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(
        script().shown()[0].text,
        "Errore durante la creazione del file di backup (..~MR).\r\n\r\nVuoi salvare comunque?");
    EXPECT_EQ(script().shown()[0].icon, Icon::question);
    EXPECT_EQ(file_bytes(path("r.mrv")), before);

    script().push_answer(answer::yes);
    EXPECT_TRUE(g->save_report(path("r.mrv")));
    EXPECT_EQ(read_lines(path("r.mrv"))[2], "nuova");
}

// The second save is what creates the backup, so that there are two files to compare after the
// failure.
TEST_F(ReportFileTest, FailingWriteLeavesReportAndBackupAsTheyWere) {
    saved_lines();
    saved_lines();
    const QByteArray report = file_bytes(path("r.mrv"));
    const QByteArray backup = file_bytes(path("r.~MR"));
    // An object nobody can write: the content fails before anything reaches the disk.
    current_page().append_object(
        std::make_unique<test_object>(obj_kind::testo, 1, QRect(1, 1, 10, 10)));
    g->set_modified(true);
    EXPECT_FALSE(g->save_report(path("r.mrv")));
    EXPECT_EQ(script().texts().size(), 1);
    // The message and, after a blank line, why.
    EXPECT_TRUE(script().texts().back().startsWith("Salvataggio fallito\r\n\r\n"))
        << script().texts().back();
    EXPECT_EQ(script().shown().back().icon, Icon::error);
    EXPECT_EQ(script().beeps(), 0);
    EXPECT_EQ(file_bytes(path("r.mrv")), report);
    EXPECT_EQ(file_bytes(path("r.~MR")), backup);
    EXPECT_TRUE(g->modified);
    // Two files, the report and its backup: the failed write left no temporary file.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(ReportFileTest, SavingIntoAMissingFolderFails) {
    EXPECT_FALSE(g->save_report(path("manca/r.mrv")));
    EXPECT_EQ(script().texts(),
              QStringList{"Salvataggio fallito\r\n\r\nImpossibile scrivere <" +
                          path("manca/r.mrv") + ">: " + system_error_text(ENOENT)});
}

// No file chooser is set in this test. The missing name then counts as a cancelled dialog, which
// returns false without an error message.
TEST_F(ReportFileTest, NoNameAndNoDialogIsACancelledSave) {
    EXPECT_FALSE(g->save_report(QString()));
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(ReportFileTest, SavingWithTheDialogNamesTheReport) {
    // The chooser captures this test object, so it is taken away again before the object goes; a
    // later save without a name would otherwise call into a dead test.
    set_report_file_chooser(
        [this](bool for_save) { return for_save ? path("scelto.mrv") : QString(); });
    EXPECT_TRUE(g->save_report(QString()));
    set_report_file_chooser({});
    EXPECT_TRUE(QFileInfo::exists(path("scelto.mrv")));
    EXPECT_EQ(g->file_name, QFileInfo(path("scelto.mrv")).absoluteFilePath());
}

// "conti" matches "Conti.MRV" only after the extension is added and case is ignored. The
// description is cleared first, so its value afterwards can only come from the file.
TEST_F(ReportFileTest, LoadingAddsTheExtensionAndFindsTheFileIgnoringCase) {
    g->descrizione_report = "maiuscole";
    saved_lines("Conti.MRV");
    g->descrizione_report.clear();
    ASSERT_TRUE(g->load_report(path("conti"), QString())) << script().texts().join(" | ");
    EXPECT_EQ(g->descrizione_report, "maiuscole");
}

// Cancelling keeps the report in memory: the load returns false and the changes still count as
// unsaved.
TEST_F(ReportFileTest, ModifiedReportAsksBeforeItIsReplaced) {
    saved_lines();
    g->set_modified(true);
    script().push_answer(answer::cancel);
    EXPECT_FALSE(g->load_report(path("r.mrv"), QString()));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Vuoi salvare le modifiche?");
    EXPECT_TRUE(g->modified);
}

// The debug settings travel in the file: each is set, saved and then announced by the load. With
// log_all_events the message gains its "[avanzata]" ending.
TEST_F(ReportFileTest, DebugReportsSayTheyRunInDebugMode) {
    g->sql_debug = true;
    saved_lines();
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString()));
    EXPECT_EQ(script().texts().back(), "Report in esecuzione in modalità debug");
    g->log_all_events = true;
    saved_lines();
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString()));
    EXPECT_EQ(script().texts().back(), "Report in esecuzione in modalità debug [avanzata]");
}

} // namespace
} // namespace morv::test
