// Saving, opening and closing through the main window: the close and save questions, a
// failed save, a damaged file, and the designer process started and closed for real.

#include "designer_fixture.h"

#include "platform/settings_store.h"
#include "testkit/scratch_mount.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace morv::test {
namespace {

// A file that cannot be opened reads as empty, so a lost file compares unequal to the contents
// taken before.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Files : public DesignerTest {
protected:
    // A report with one text object saved under path; the report is left unmodified.
    void save_report_with_text(const QString& file) {
        // The form queued here answers the signature that the save asks for: a name and a note,
        // which then show up in the save history. It has to be queued before save_report runs.
        objects_manager().create(1, 1, 10, 10);
        script().push_form(QStringList{"ANNA", "prima versione"});
        g->set_file_name(file);
        ASSERT_TRUE(g->save_report(file));
        ASSERT_FALSE(g->modified);
        script().clear_shown();
    }
    // Answers the next file dialog with a file.
    void choose_file(const QString& file) {
        // The handler runs later, when the dialog opens, so it holds its own copy of the path.
        // Replies are queued ahead of the command, and the cast expects the next dialog to be a
        // QFileDialog.
        script().push_dialog([file](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(file);
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(Files, ClosingAnUnmodifiedReportAsksNothing) {
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(Files, CloseQuestionCancelNoAndYes) {
    window->show();
    objects_manager().create(1, 1, 10, 10);
    // Cancel leaves the report modified, which is why the second close asks again.
    script().push_answer(answer::cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(script().texts(), QStringList{"Vuoi salvare le modifiche?"});
    EXPECT_TRUE(window->isVisible());

    // Yes saves under the current path (asked for when there is none).
    script().clear_shown();
    // One close uses up all three replies: the question, the file dialog because the new report
    // has no path, and the signature form.
    script().push_answer(answer::yes);
    choose_file(path("nuovo.MRV"));
    script().push_form(QStringList{"ANNA", "prima"});
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(path("nuovo.MRV")));
    EXPECT_FALSE(g->modified);
}

TEST_F(Files, DebugQuestionDecidesTheClose) {
    g->sql_debug = true;
    g->log_all_events = true;
    window->show();
    // The report is unmodified, so the debug question is the only one; No keeps the window open
    // and Yes closes it.
    script().push_answer(answer::no);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "Report in esecuzione in modalità debug [avanzata]\r\n\r\nVuoi chiudere davvero?");
    // The task_modal bit is masked out, so it may be set or not.
    EXPECT_EQ(script().shown()[0].flags & ~mb::task_modal, 291u);
    script().push_answer(answer::yes);
    EXPECT_TRUE(window->close());
}

TEST_F(Files, SaveAndSaveAsKeepTheSelectionAndTheHistory) {
    save_report_with_text(path("a.MRV"));
    objects_manager().select(1, true, false);
    object(1)->set_left(30);
    // The record was changed directly and not through a command, so the flag is set by hand;
    // trigger needs btn_save to be enabled.
    g->set_modified(true);
    trigger("btn_save");
    EXPECT_FALSE(g->modified) << script().texts().join(" | ").toStdString();
    EXPECT_FALSE(enabled("btn_save"));
    EXPECT_TRUE(object(1)->selected());

    choose_file(path("b.MRV"));
    trigger("itm_salva_con_nome");
    EXPECT_TRUE(QFile::exists(path("b.MRV")));
    EXPECT_TRUE(g->file_name.endsWith("b.MRV"));
    EXPECT_EQ(window->windowTitle(), "MORVANE - " + g->file_name);

    // Reopened, the file carries both signatures of this session.
    script().clear_shown();
    choose_file(path("b.MRV"));
    trigger("btn_load");
    // Three saves have signed the report: the helper's, btn_save and the save under a new name.
    // Only the first was given a form, so the other two must repeat its name and note.
    ASSERT_EQ(g->save_history.size(), 3);
    for (const QString& line : g->save_history)
        EXPECT_TRUE(line.contains("  ANNA ") && line.endsWith("]  prima versione")) << line;
}

TEST_F(Files, FailedSaveKeepsTheWindowOpenTheReportUnsavedAndTheFileIntact) {
    scratch_mount disk(200);
    MORV_SKIP_WITHOUT_MOUNT(disk);
    save_report_with_text(disk.file("r.MRV"));
    const QByteArray before = read_all(disk.file("r.MRV"));
    window->show();
    // The new objects make the report differ from the file on disk, so even a partial write would
    // show in the comparison.
    for (int i = 0; i < 40; ++i)
        objects_manager().create(2, 1, 10 + i, 10 + i);
    ASSERT_TRUE(disk.make_read_only());
    script().push_answer(answer::yes);
    script().push_form(QStringList{"ANNA", "seconda"});
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(g->modified);
    EXPECT_TRUE(enabled("btn_save"));
    EXPECT_EQ(read_all(disk.file("r.MRV")), before);
    // Either message will do: contains wants the whole text, filter finds the words inside a
    // longer one.
    EXPECT_TRUE(script().texts().contains("Salvataggio fallito") ||
                script().texts().filter("sola lettura").size() > 0)
        << script().texts().join(" | ").toStdString();
}

TEST_F(Files, DamagedFileShowsTheReadersMessageAndStaysUntouched) {
    QFile damaged(path("rotto.MRV"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("questo non e' un report\r\n");
    damaged.close();
    const QByteArray before = read_all(path("rotto.MRV"));
    choose_file(path("rotto.MRV"));
    trigger("btn_load");
    EXPECT_TRUE(script().texts().contains("Il formato del file non è corretto"))
        << script().texts().join("|").toStdString();
    EXPECT_EQ(read_all(path("rotto.MRV")), before);
    EXPECT_FALSE(g->modified);
    // The window goes on working.
    trigger("btn_new_text");
    // The failed load left no objects behind, so the new text is the only one.
    EXPECT_EQ(page().object_count, 1);
}

TEST_F(Files, NewReportAsksToSaveAModifiedOne) {
    objects_manager().create(1, 1, 10, 10);
    script().push_answer(answer::no);
    trigger("itm_nuovo");
    EXPECT_EQ(script().texts(), QStringList{"Vuoi salvare le modifiche?"});
    EXPECT_EQ(page().object_count, 0);
    EXPECT_FALSE(g->modified);
}

TEST_F(Files, DesignerProcessOpensTheReportAndClosesOnSigterm) {
    save_report_with_text(path("demo.MRV"));
    const QByteArray before = read_all(path("demo.MRV"));
    create_registry_key(QStringLiteral("software/morvane")); // the association was asked before
    QProcess designer;
    designer.setProcessChannelMode(QProcess::SeparateChannels);
    designer.start(QStringLiteral(MORVANE_PATH), {path("demo.MRV")});
    ASSERT_TRUE(designer.waitForStarted(10000));
    // The operator password is written at start-up, after the signals are caught.
    const QString password = config_dir() + QStringLiteral("/operator_password");
    // Waits up to 300 times 50 ms, that is 15 seconds, and goes on as soon as the file appears.
    for (int i = 0; i < 300 && !QFile::exists(password); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(password));
    ::kill(pid_t(designer.processId()), SIGTERM);
    ASSERT_TRUE(designer.waitForFinished(30000));
    // A process ended by the signal itself would report CrashExit, so NormalExit with code 0 shows
    // that SIGTERM was caught and the program left by its own path.
    EXPECT_EQ(designer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(designer.exitCode(), 0) << designer.readAllStandardError().toStdString();
    EXPECT_EQ(read_all(path("demo.MRV")), before);
}

} // namespace
} // namespace morv::test
