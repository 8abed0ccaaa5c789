/*
 * Checks report pages that live in files of their own: the layout such a file gets on export, how
 * loading a report pulls it in, and the messages and refusals on the way. The loading tests share
 * one path: export page 2, mark it external, save the report, change something on disk, then load
 * and look at the page or the messages. Pages and sections count from 1, while the lines read back
 * from a file are indexed from 0. Answers for script() have to be queued before the call that asks
 * for them, and shown messages are cleared before the next exact comparison.
 */
#include "report_file_testing.h"

#include "support/error_messages.h"

#include "model/report_file/page_file.h"
#include "model/report_file/report_file_hooks.h"
#include "model/section_tree.h"

namespace morv::test {
namespace {

class PageFileTest : public ReportFileTest {
protected:
    void SetUp() override {
        ReportFileTest::SetUp();
        g->logical_page_count = 3;
        // Each page gets a width of its own, 11, 12 and 13, so a test can tell from page_width
        // alone which page, or which file, a loaded page came from.
        for (int p = 1; p <= 3; ++p) {
            g->page_info[p].description = QStringLiteral("Pagina %1").arg(p);
            logical_page(p).page_width = 10.0 + p;
        }
    }
    void TearDown() override {
        // The tests install lambdas that capture their local variables by reference. Those
        // variables are gone once the test body has returned, so both hooks are emptied before the
        // base class tears down.
        set_external_page_dialog({});
        set_page_save_question({});
        ReportFileTest::TearDown();
    }

    // Page 2 with a second section, exported to its file and then made external.
    void make_page_2_external(const QString& file) {
        // add_section() works on the selected page, so page 2 has to be current before the second
        // section is added.
        g->select_logical_page(2, false, false);
        ASSERT_EQ(add_section(), 2);
        logical_page(2).section(2)->set_name("Righe");
        g->page_info[2].external_file = file;
        ASSERT_TRUE(export_logical_page(2, false)) << script().texts().join(" | ");
        // Set only after the export, because export_logical_page() refuses a page already marked
        // external. From here on, saving the report writes a reference to the file instead of the
        // page's contents.
        g->page_info[2].external = true;
        g->page_info[2].page_id = "COVER";
        g->select_logical_page(1, false, false);
    }
};

TEST_F(PageFileTest, ExportFormLayout) {
    g->page_info[1].external_file = path("uno.vxp");
    ASSERT_TRUE(export_logical_page(1, false));
    const QStringList lines = read_lines(path("uno.vxp"));
    EXPECT_EQ(lines.mid(0, 3), QStringList({"", "", ""}));
    // Index 3 holds the layout version. The tests for newer and older page files overwrite this
    // same line with 600 and 524.
    EXPECT_EQ(lines[3], "571");
    EXPECT_EQ(lines.mid(4, 12), QStringList(12, QString()));
    // The number of sections, which comes just before the page description.
    EXPECT_EQ(lines[16], "1");
    EXPECT_EQ(lines[17], "Pagina 1");
    EXPECT_EQ(lines[18], "F");
    // Width and height in a fixed exponent form, with a blank where a minus sign would stand: 10.0
    // + 1 gives 11, and 28 is the height the fixture leaves untouched.
    EXPECT_EQ(lines[19], " 1.10000000000000E+0001  2.80000000000000E+0001");
    EXPECT_EQ(lines[20], "default");
    // Twenty and twelve empty lines close the block.
    EXPECT_EQ(lines.mid(lines.size() - 32), QStringList(32, QString()));
    EXPECT_EQ(current_page_index(), 1);
}

TEST_F(PageFileTest, ExternalPageIsOnlyAReferenceInTheReport) {
    make_page_2_external(path("cover.vxp"));
    const QStringList lines = saved_lines();
    // The external flag T and the file name share one line. indexOf() gives -1 when that line is
    // absent, so the check below must stop the test before the offsets are used.
    const int external = lines.indexOf("T" + path("cover.vxp"));
    ASSERT_GT(external, 0);
    EXPECT_EQ(lines[external + 1], "COVER");
    EXPECT_EQ(lines[external + 2], "T");
    // Three empty descriptor lines, then seven: the block ends there.
    EXPECT_EQ(lines.mid(external + 3, 10), QStringList(10, QString()));
    // Page 3 begins here: three empty lines, then at external + 16 its own flag, F without a file
    // name because the page is resident.
    EXPECT_EQ(lines[external + 13], "");
    EXPECT_EQ(lines[external + 16], "F");
    // The second section's name is stored in the page file alone, so finding it again after the
    // load proves that cover.vxp was read.
    EXPECT_FALSE(lines.contains("Righe"));

    g->close_report();
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString())) << last_report_read_failure();
    EXPECT_EQ(g->logical_page_count, 3);
    EXPECT_TRUE(g->page_info[2].external);
    EXPECT_EQ(g->page_info[2].description, "Pagina 2");
    ASSERT_EQ(page(2).section_count, 2);
    EXPECT_EQ(page(2).section(2)->name(), "Righe");
    EXPECT_DOUBLE_EQ(page(2).page_width, 12.0);
    // Page 3 follows the external page in the report, so its correct width shows that reading went
    // on at the right line after the detour through the page file.
    EXPECT_DOUBLE_EQ(page(3).page_width, 13.0);
    EXPECT_FALSE(g->external_too_old);
}

TEST_F(PageFileTest, SubstitutionTextNamesAnotherFile) {
    make_page_2_external(path("cover.vxp"));
    // The saved report refers to cover.vxp and keeps doing so on disk. The changes to page_info
    // below only serve to write a second page file, 17.5 wide instead of 12.
    saved_lines();
    // The special cover lies beside the report; the substituted name is upper case.
    logical_page(2).page_width = 17.5;
    // An external page cannot be exported, so the mark has to go first.
    g->page_info[2].external = false;
    g->page_info[2].external_file = path("special.vxp");
    ASSERT_TRUE(export_logical_page(2, false));

    cl_logical_page_info info;
    info.page_id = "cover";
    info.external_file = "cover.vxp";
    // The second line of the text matches the page id. Blanks around the key and the value are
    // dropped, the value is turned to upper case, and .VXP is added because it has no extension.
    EXPECT_EQ(external_page_file_name(info, "body=x\r\n cover = C:\\PAGES\\special\r\n"),
              "C:\\PAGES\\SPECIAL.VXP");
    // The key matches whatever its case, and a name that already has an extension gets no second
    // one.
    EXPECT_EQ(external_page_file_name(info, "COVER=D:\\x.vxp"), "D:\\X.VXP");
    // Without an entry for the page id the page's own file name comes back as it was, not in upper
    // case.
    EXPECT_EQ(external_page_file_name(info, "other=C:\\PAGES\\SPECIAL"), "cover.vxp");
    EXPECT_EQ(external_page_file_name(info, ""), "cover.vxp");

    ASSERT_TRUE(g->load_report(path("r.mrv"), "cover=C:\\PAGES\\SPECIAL"))
        << last_report_read_failure();
    EXPECT_DOUBLE_EQ(page(2).page_width, 17.5);
    // The same report with no matching entry falls back to cover.vxp, exported while the page was
    // still 12 wide.
    ASSERT_TRUE(g->load_report(path("r.mrv"), "other=C:\\PAGES\\SPECIAL"));
    EXPECT_DOUBLE_EQ(page(2).page_width, 12.0);
}

TEST_F(PageFileTest, FileInAMissingFolderIsFoundInTheCurrentFolderThenBesideTheReport) {
    make_page_2_external(path("cover.vxp"));
    // Both the folder and the case of the name differ from the file on disk, so only a search by
    // name in other folders can find it.
    g->page_info[2].external_file = "C:\\non\\esiste\\COVER.VXP";
    saved_lines();
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString())) << last_report_read_failure();

    const QString elsewhere = temp_dir();
    ASSERT_TRUE(QFile::copy(path("cover.vxp"), elsewhere + "/cover.vxp"));
    // A width found in neither file, so the value checked at the end must come from the load.
    logical_page(2).page_width = 1.0;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    // Make the copy in the current folder different from the one beside the report.
    QStringList lines = read_lines(elsewhere + "/cover.vxp");
    // Index 19 is the size line of the page file. Only the width changes, from 12 to 33, which
    // tells the two copies apart.
    lines[19] = " 3.30000000000000E+0001  2.80000000000000E+0001";
    write_lines(elsewhere + "/cover.vxp", lines);
    const bool ok = g->load_report(path("r.mrv"), QString());
    // The current folder belongs to the whole process. It is put back before the assertion, since
    // a failed ASSERT returns at once and would leave later tests in the other folder.
    QDir::setCurrent(previous);
    ASSERT_TRUE(ok) << last_report_read_failure();
    EXPECT_DOUBLE_EQ(page(2).page_width, 33.0);
}

TEST_F(PageFileTest, MissingPageFileFailsTheReport) {
    make_page_2_external(path("cover.vxp"));
    saved_lines();
    QFile::remove(path("cover.vxp"));
    EXPECT_FALSE(g->load_report(path("r.mrv"), QString()));
    // The message naming the page file comes first, then the general one for the report as a
    // whole.
    EXPECT_EQ(script().texts(),
              QStringList({"Impossibile leggere il file <" + path("cover.vxp") + ">",
                           "Lettura file fallita"}));
}

TEST_F(PageFileTest, NewerPageFileFailsTheReport) {
    make_page_2_external(path("cover.vxp"));
    saved_lines();
    QStringList lines = read_lines(path("cover.vxp"));
    lines[3] = "600";
    write_lines(path("cover.vxp"), lines);
    // Shift lets a report with an unknown section letter through, but it does not help against a
    // page file that is too new: the load still fails.
    script().hold_keys({.shift = true});
    EXPECT_FALSE(g->load_report(path("r.mrv"), QString()));
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].text,
              "La versione di <" + path("cover.vxp") +
                  "> è troppo moderna.\r\n\r\n"
                  "Per porterla utilizzare è necessario aggiornare il programma");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    EXPECT_EQ(script().shown()[1].text, "Lettura file fallita");
}

TEST_F(PageFileTest, OldPageFileMakesTheReportReadOnly) {
    make_page_2_external(path("cover.vxp"));
    saved_lines();
    // The same page in the layout of version 524: two skipped lines where the page's
    // orientation and size come later, two more where the printer does; the size is the
    // report's header line 15 (zeros, as every newer report writes).
    QStringList lines = read_lines(path("cover.vxp"));
    // Indexes 0 to 17 run from the start through the description, whose position is the same in
    // both layouts.
    QStringList old = lines.mid(0, 18);
    old[3] = "524";
    old << "F"
        << "14.0000 20.0000 1.0000 1.0000"
        << ""
        << "";
    // The first section of page 2. Everything from its name onward is reused unchanged, so only
    // the lines between the description and the sections differ.
    const int section = lines.indexOf("Principale_2");
    old += lines.mid(section);
    write_lines(path("cover.vxp"), old);

    // An old page file does not fail the load. The report opens, external_too_old is set, and the
    // last message warns that it cannot be changed.
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString())) << last_report_read_failure();
    EXPECT_TRUE(g->external_too_old);
    // The 14 and 20 on the skipped line must not turn up as the page size.
    EXPECT_DOUBLE_EQ(page(2).page_width, 0.0);
    EXPECT_DOUBLE_EQ(page(2).page_height(), 0.0);
    EXPECT_EQ(page(2).section(2)->name(), "Righe");
    ASSERT_FALSE(script().shown().empty());
    const QString file = path("r.mrv");
    EXPECT_EQ(
        script().texts().back(),
        "ATTENZIONE: non sarà possibile modificare il modulo di stampa <" + file +
            "> perchè la versione di almeno uno tra i files esterni con cui si trova ad essere "
            "associato è troppo vecchia.");
    EXPECT_EQ(script().shown().back().icon, Icon::information);

    script().clear_shown();
    const QByteArray before = file_bytes(file);
    // The refusal has to come before the file is opened for writing, so its bytes are compared
    // with those read beforehand.
    EXPECT_FALSE(g->save_report(file));
    EXPECT_EQ(script().texts(),
              QStringList{"ATTENZIONE: impossibile modificare il modulo di stampa <" + file +
                          "> perchè la versione di almeno uno tra i files esterni con cui si "
                          "trova ad essere associato è troppo vecchia."});
    EXPECT_EQ(file_bytes(file), before);
}

TEST_F(PageFileTest, ExportRules) {
    bool dialog_opened = false;
    // Starts as true so that the false seen at the end can only have come from the hook's
    // argument.
    bool with_external = true;
    set_external_page_dialog([&](bool option) {
        dialog_opened = true;
        with_external = option;
    });
    g->page_info[2].external = true;
    // Page 2 has no file name either, yet the message is about the page not being resident, so
    // that check comes first.
    EXPECT_FALSE(export_logical_page(2, false));
    EXPECT_EQ(script().texts(),
              QStringList{"Impossibile esportare una pagina logica non residente"});

    script().clear_shown();
    g->page_info[2].external = false;
    EXPECT_FALSE(export_logical_page(2, false));
    EXPECT_EQ(script().texts(),
              QStringList{"Specifica il nome del file su cui esportare la pagina logica"});
    EXPECT_FALSE(dialog_opened);
    // With -1 the call opens the external page dialog instead of exporting, and returns false
    // because nothing was written.
    EXPECT_FALSE(export_logical_page(-1, false));
    EXPECT_TRUE(dialog_opened);
    EXPECT_FALSE(with_external);

    script().clear_shown();
    g->page_info[3].description.clear();
    g->page_info[3].external_file = path("tre.vxp");
    // The answers are used up in order: ok closes the notice about the missing description, then
    // no declines the export. The notice alone does not block, as the second round with yes writes
    // the file.
    script().push_answer(answer::ok);
    script().push_answer(answer::no);
    EXPECT_FALSE(export_logical_page(3, true));
    EXPECT_EQ(
        script().texts(),
        QStringList({"(pagina logica 3)\r\n\r\nmanca la descrizione della pagina logica",
                     "Vuoi salvare la pagina logica corrente su <" + path("tre.vxp") + "> ?"}));
    EXPECT_FALSE(QFileInfo::exists(path("tre.vxp")));
    script().push_answer(answer::ok);
    script().push_answer(answer::yes);
    EXPECT_TRUE(export_logical_page(3, true));
    EXPECT_TRUE(QFileInfo::exists(path("tre.vxp")));

    script().clear_shown();
    g->page_info[3].external_file = path("manca/tre.vxp");
    EXPECT_FALSE(export_logical_page(3, false));
    EXPECT_EQ(script().texts().back(),
              "Errore durante il salvataggio della pagina logica\r\n\r\nImpossibile scrivere <" +
                  path("manca/tre.vxp") + ">: " + system_error_text(ENOENT));
}

TEST_F(PageFileTest, SavingAsksForEachPageFile) {
    for (int p = 1; p <= 3; ++p)
        g->page_info[p].external_file = path(QStringLiteral("p%1.vxp").arg(p));
    struct scenario {
        std::vector<page_save_choice> answers;
        std::vector<bool> written;
        int questions;
    };
    const scenario cases[] = {
        {{page_save_choice::save, page_save_choice::skip, page_save_choice::save},
         {true, false, true},
         3},
        {{page_save_choice::skip, page_save_choice::save_all}, {false, true, true}, 2},
        {{page_save_choice::save, page_save_choice::stop}, {true, false, false}, 2},
    };
    for (const scenario& c : cases) {
        // Files left by the previous case would make the existence checks pass for the wrong
        // reason.
        for (int p = 1; p <= 3; ++p)
            QFile::remove(path(QStringLiteral("p%1.vxp").arg(p)));
        std::size_t next = 0;
        QStringList asked;
        set_page_save_question([&](const QString& text) {
            asked << text;
            // Once the listed answers run out the hook answers stop, so a surplus question shows
            // up in the count instead of reading past the vector.
            return next < c.answers.size() ? c.answers[next++] : page_save_choice::stop;
        });
        // Stopping the page questions does not make saving the report fail: the result is true in
        // all three cases.
        ASSERT_TRUE(g->save_report(path("r.mrv")));
        EXPECT_EQ(asked.size(), c.questions);
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("p%1.vxp").arg(p))), c.written[p - 1])
                << p;
        EXPECT_EQ(asked[0], "Vuoi salvare la pagina logica 1\r\n<Pagina 1>\r\n sul file <" +
                                path("p1.vxp") + "> ?");
    }
}

TEST_F(PageFileTest, TheQuestionOffersSaveSkipAndSaveAll) {
    g->page_info[1].external_file = path("p1.vxp");
    g->page_info[2].external_file = path("p2.vxp");
    g->logical_page_count = 3;
    g->page_info[3].external_file = path("p3.vxp");
    // With no question hook installed the choice goes through a message. The number is the
    // position of the button, counted from 0.
    script().push_choice(1); // "Non salvare" for page 1
    script().push_choice(2); // "Salva tutte" from page 2 on
    ASSERT_TRUE(g->save_report(path("r.mrv")));
    ASSERT_EQ(script().shown().size(), 2u);
    const ShownMessage& m = script().shown()[0];
    EXPECT_EQ(m.kind, ShownMessage::Kind::choice);
    EXPECT_EQ(m.button_captions, QStringList({"Salva", "Non salvare", "Salva tutte"}));
    EXPECT_TRUE(m.text.startsWith("Vuoi salvare la pagina logica 1\r\n<")) << m.text;
    EXPECT_FALSE(QFileInfo::exists(path("p1.vxp")));
    EXPECT_TRUE(QFileInfo::exists(path("p2.vxp")));
    EXPECT_TRUE(QFileInfo::exists(path("p3.vxp")));
}

TEST_F(PageFileTest, ClosingThePageQuestionStopsTheLoop) {
    g->page_info[1].external_file = path("p1.vxp");
    g->page_info[2].external_file = path("p2.vxp");
    // A choice of -1 stands for a message closed without a button. It acts like stop: page 2 is
    // not asked about and neither page file is written.
    script().push_choice(-1);
    g->save_report(path("r.mrv"));
    EXPECT_EQ(script().shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(path("p1.vxp")));
    EXPECT_FALSE(QFileInfo::exists(path("p2.vxp")));
}

TEST_F(PageFileTest, ExternalPageDialogRules) {
    write_lines(path("esiste.vxp"), {""});
    external_page_settings s;
    s.external = true;
    EXPECT_FALSE(apply_external_page_settings(s, false));
    EXPECT_EQ(script().texts(),
              QStringList{"Specifica il nome del file da cui caricare la sezione"});

    script().clear_shown();
    s.file_name = path("manca.txt");
    EXPECT_FALSE(apply_external_page_settings(s, false));
    // The extension is replaced by .VXP before the file is looked for, so the message names
    // manca.VXP and not the name typed.
    EXPECT_EQ(script().texts(),
              QStringList{"Il file <" + path("manca.VXP") + "> deve esistere !!!"});

    script().clear_shown();
    s.file_name = path("esiste.txt");
    s.page_id = "  COVER ";
    // Cleared first so that the check below proves that applying the settings marks the report as
    // modified.
    g->set_modified(false);
    EXPECT_TRUE(apply_external_page_settings(s, false));
    EXPECT_EQ(script().texts(),
              QStringList{"A partire dal prossimo caricamento di questo report, la pagina logica "
                          "corrente sarà caricata direttamente dal file <" +
                          path("esiste.VXP") + ">"});
    EXPECT_EQ(g->page_info[1].external_file, path("esiste.VXP"));
    EXPECT_EQ(g->page_info[1].page_id, "COVER");
    EXPECT_TRUE(g->modified);

    script().clear_shown();
    // For a page that is not external the file need not exist and no message appears, but the
    // extension is still replaced.
    s.external = false;
    s.file_name = "copertina.TXT";
    EXPECT_TRUE(apply_external_page_settings(s, true));
    EXPECT_TRUE(script().shown().empty());
    EXPECT_EQ(g->page_info[1].external_file, "copertina.VXP");
}

} // namespace
} // namespace morv::test
