/*
 * Checks the global report context together with the logical pages, print profiles, objects and
 * physical page marks reached through it. The tests run on the context that ModelTest builds
 * around the built-in printer, so they start from a new report with one logical page. Dialogs go
 * through script(): a test pushes the answer or form before the call that asks for it, then reads
 * the messages from shown(). Where the program would end, a process_end exception carries the exit
 * code to the test instead.
 */
#include "model_fixture.h"

#include "model/label_geometry.h"
#include "model/section_tree.h"
#include "platform/shell.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace morv::test {
namespace {

TEST_F(ModelTest, NewReportDefaults) {
    EXPECT_EQ(g->logical_page_count, 1);
    EXPECT_TRUE(g->report_mode);
    EXPECT_EQ(g->report_version, 571);
    EXPECT_FALSE(g->modified);
    EXPECT_TRUE(g->file_name.isEmpty());
    EXPECT_EQ(page(1).page_height(), 28);
    EXPECT_EQ(page(1).page_width, 19.5);
    ASSERT_EQ(page(1).profiles().size(), 1u);
    EXPECT_EQ(page(1).current_profile().name(), "default");
    EXPECT_EQ(page(1).current_profile().margin_left, 1.0);
    EXPECT_EQ(page(1).current_profile().margin_top, 1.0);
    EXPECT_EQ(current_page_index(), 1);
    EXPECT_EQ(g->griglia, 8);
    EXPECT_FALSE(g->force_font_exist);
    // The start-up context and the plain settings defaults differ here: the context has the flag
    // off, while read_defaults() leaves it on, which is also what a flags line without F gives
    // when a file is read.
    EXPECT_TRUE(report_settings::read_defaults().force_font_exist);
    EXPECT_EQ(g->xdb_common->database_name, "db_common");
    EXPECT_EQ(g->xdb_common->driver_name, "ODBC_MORVANE");
    EXPECT_EQ(g->db_morvane->params, QStringList({"LANGDRIVER=intl", "SQLPASSTHRU MODE=SHARED AUTOCOMMIT"}));
    EXPECT_EQ(&globale(), g.get());
}

// The fixture already holds a context in g, so the second constructor has to throw while that one
// is alive.
TEST_F(ModelTest, OnlyOneGlobalContext) { EXPECT_THROW(Tglobale second(globale_host::runtime), Error); }

TEST_F(ModelTest, CommandLineAliasFileAndExtraFile) {
    // The alias is what follows /A, without a blank. The first argument that is not an option
    // becomes the file to open; the second one is dropped with a message and does not replace it.
    const QString file = g->read_command_line({"/ADEMO", "/tmp/X.MRV", "other.mrv"});
    EXPECT_EQ(file, "/tmp/X.MRV");
    EXPECT_EQ(g->xdb_common->alias_name, "DEMO");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "E' possibile specificare un solo nome di file da aprire.\r\n"
                                        "Tutti gli altri parametri verranno ignorati");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
}

TEST_F(ModelTest, CommandLineHelpEndsTheProcess) {
    // Help is recognised with or without the slash for "?", and in mixed case for the word. The
    // file name placed before it does not stop it from winning.
    for (const char* option : {"?", "/?", "/h", "/HELP", "/Help"}) {
        // The messages of the previous option would otherwise still be counted, and the size check
        // below expects exactly one.
        script().clear_shown();
        try {
            g->read_command_line({"report.mrv", option});
            // Reached only if the call returns, which means that the help option did not end the
            // process.
            ADD_FAILURE() << option;
        } catch (const process_end& end) {
            EXPECT_EQ(end.code(), 0);
        }
        ASSERT_EQ(script().shown().size(), 1u) << option;
        EXPECT_EQ(script().shown()[0].text, "Parametri accettati da MORVANE:\r\n\r\n/Anome: usa l'alias \"nome\"\r\n"
                                            "/? schermata di aiuto");
    }
}

TEST_F(ModelTest, MissingFileOnTheCommandLineIsReported) {
    const QString missing = temp_dir() + "/assente.mrv";
    // Opening fails after the current report has been closed, so what is checked is the state left
    // behind: one error message, the new name already set, and the loading flag down again.
    g->start_designer({missing});
    ASSERT_EQ(script().shown().size(), 1u);
    const ShownMessage& m = script().shown()[0];
    EXPECT_EQ(m.kind, ShownMessage::Kind::message);
    EXPECT_EQ(m.text, "Impossibile aprire il file <" + missing + ">");
    EXPECT_EQ(m.icon, Icon::error);
    // The report is already closed and named after the file.
    EXPECT_EQ(g->file_name, QFileInfo(missing).absoluteFilePath());
    EXPECT_FALSE(g->loading);
}

TEST_F(ModelTest, NoPrinterEndsTheDesignerStartUp) {
    // The fixture's context must go first. With it still alive the constructor below would fail
    // with the Error for a second context, not with the process_end under test.
    g.reset();
    qputenv("MORVANE_PDF_PRINTER", "0");
    // Start-up runs again after the variable is set, so the refused context is built in a process
    // that finds no printer.
    designer_process_startup();
    try {
        Tglobale refused(globale_host::designer);
        ADD_FAILURE();
    } catch (const process_end& end) {
        // Exit code 1 tells this failure apart from the help screen, which ends with 0.
        EXPECT_EQ(end.code(), 1);
    }
    qunsetenv("MORVANE_PDF_PRINTER");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Please, installa almeno una stampante prima di lanciare MORVANE.");
    EXPECT_EQ(script().shown()[0].caption, "MORVANE");
    // The refused constructor must not leave a pointer to a half-built context behind.
    EXPECT_EQ(globale_if_any(), nullptr);
    // Run once more now that the variable is gone, so the state without a printer does not stay
    // for whatever follows in this process.
    designer_process_startup();
}

TEST_F(ModelTest, AddAndDeleteLogicalPages) {
    g->add_logical_page();
    g->add_logical_page();
    ASSERT_EQ(g->logical_page_count, 3);
    // Descriptions are given after both additions, so the number in the text is the position of
    // the page before the next insertion.
    for (int i = 1; i <= 3; ++i)
        g->page_info[i].description = QStringLiteral("pagina %1").arg(i);
    page(2).page_width = 12;
    g->select_logical_page(2, false, false);

    // The new page goes in at the current position, 2, and pushes the old page 2 with its
    // description and its width of 12 to position 3. The page now at 2 has the default width of
    // 19.5.
    g->add_logical_page();
    EXPECT_EQ(g->logical_page_count, 4);
    EXPECT_TRUE(g->page_info[2].description.isEmpty());
    EXPECT_EQ(page(2).page_width, 19.5);
    EXPECT_EQ(g->page_info[3].description, "pagina 2");
    EXPECT_EQ(page(3).page_width, 12);
    // The main section is named after the position of its page, so it must be renamed whenever
    // pages shift; here the old page 2 has become Principale_3.
    EXPECT_EQ(page(3).section(1)->name(), "Principale_3");
    // A page without a description gets a title built from its number.
    EXPECT_EQ(g->logical_page_title(2), "(pagina logica 2)");

    g->select_logical_page(3, false, false);
    // Removes the page described as "pagina 2". The one after it moves from 4 to 3 and its main
    // section is renumbered to match.
    g->delete_logical_page();
    EXPECT_EQ(g->logical_page_count, 3);
    EXPECT_EQ(g->page_info[3].description, "pagina 3");
    EXPECT_EQ(page(3).section(1)->name(), "Principale_3");
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(ModelTest, LogicalPageLimits) {
    g->delete_logical_page();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Impossibile eliminare la prima (ed unica) pagina logica");
    // One page plus eleven makes twelve, the maximum. The next addition is refused with a message
    // and leaves the count alone.
    for (int i = 0; i < 11; ++i)
        g->add_logical_page();
    EXPECT_EQ(g->logical_page_count, 12);
    g->add_logical_page();
    EXPECT_EQ(g->logical_page_count, 12);
    EXPECT_EQ(script().shown().back().text, "Raggiunto il numero max di pagine logiche");
    // Positions out of range are an Error, not a message: 13 is past the last possible page, and 0
    // fails because pages count from 1.
    EXPECT_THROW(g->select_logical_page(13, false, false), Error);
    EXPECT_THROW(logical_page(0), Error);
}

TEST_F(ModelTest, AddedPageStartsEmptyEvenAfterADeletion) {
    g->add_logical_page();
    page(1).append_object(std::make_unique<test_object>(obj_kind::testo, 1, QRect()));
    g->select_logical_page(1, false, false);
    g->delete_logical_page(); // page 1 goes spare with its object
    g->add_logical_page();
    // The count would be 1 here if the spare page came back into use without being emptied.
    EXPECT_EQ(page(1).object_count, 0);
}

TEST_F(ModelTest, PrintProfiles) {
    cl_logical_page& p = page(1);
    p.current_profile().margin_left = 2.5;
    // A new profile starts as a copy of the current one, hence the margin of 2.5. Its name is
    // stored in lower case, and lookups ignore case.
    cl_print_profile* copy = p.add_profile("Fattura");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "fattura");
    EXPECT_EQ(copy->margin_left, 2.5);
    EXPECT_EQ(p.find_profile("FATTURA"), copy);
    EXPECT_EQ(p.profile_names(), QStringList({"default", "fattura"}));

    // A name already in use gives a null pointer and an error dialog, and no second profile is
    // made.
    EXPECT_EQ(p.add_profile("fattura"), nullptr);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(script().shown()[0].text, "Errore durante la creazione del nuovo profilo\r\n\r\nIl profile <fattura esiste già");

    EXPECT_EQ(p.select_profile("Fattura"), copy);
    EXPECT_EQ(&p.current_profile(), copy);
    // The default profile has no special protection; it can go once another one exists. What is
    // refused is deleting the last profile, since a page needs a current one.
    EXPECT_TRUE(p.delete_profile("default"));
    EXPECT_EQ(p.profile_names(), QStringList({"fattura"}));
    EXPECT_FALSE(p.delete_profile("fattura"));
    EXPECT_EQ(cl_print_profile::device_mode_note(0), "");
}

TEST_F(ModelTest, SystemOperatorKeyNeverEntersTheModeWithoutPassword) {
    // With the other arguments equal, the key is taken when the third flag is on and the fourth is
    // off.
    EXPECT_FALSE(g->key_hook('S', true, true, false, false));
    EXPECT_FALSE(g->key_hook('S', true, true, true, true));
    // Consumed, but without a designer to ask for the password nothing is entered.
    EXPECT_TRUE(g->key_hook('S', true, true, true, false));
    EXPECT_FALSE(g->system_operator);
    g->system_operator = true;
    // Once the mode is on, the same combination is no longer consumed.
    EXPECT_FALSE(g->key_hook('S', true, true, true, false));
}

TEST_F(ModelTest, SaveSignatureLine) {
    // The form returns the operator name and the change notes, in that order.
    script().push_form(QStringList{"ANNA", "nuovo logo"});
    const QString line = g->save_signature_line(false);
    // The name is filled with blanks to 12 places, so ANNA is followed by eight of them and then
    // by the separating blank. The version 571 is written with four digits.
    const QRegularExpression form(R"(^\d\d/\d\d/\d{4} \d\d:\d\d  ANNA {8} ver 0571 \[(.+)\]  nuovo logo$)");
    const auto match = form.match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    EXPECT_EQ(match.captured(1), computer_name());
    EXPECT_EQ(script().shown()[0].caption, "Salvataggio");

    // An empty optional stands for a cancelled form, and cancelling is reported by the Abandon
    // exception.
    script().push_form(std::nullopt);
    EXPECT_THROW(g->save_signature_line(true), Abandon);

    g->system_operator = true;
    g->operator_name.clear();
    g->change_notes = "x";
    script().push_form(QStringList{"", "x"});
    // A system operator may leave the name empty; the line then carries *system in its place.
    EXPECT_TRUE(g->save_signature_line(false).contains(" *system       ver 0571"));
}

TEST_F(ModelTest, ResizeShrinksOnlyDownToTheDetail) {
    add_section(); // section 2: top 11, height 6, group 3
    cl_logical_page& p = page(1);
    cl_sezione& detail = *p.section(2);
    detail.top = 24;
    detail.group_height = 3; // 24 + 3 = 27: one cm above the bottom
    detail.height = 3;
    detail.autosize = false;
    // Paper sizes are in tenths of a millimetre: 3170 against the printer's 2970 asks for 2 cm
    // less. The detail ends at 27 on a page of 28, so the page loses just 1 cm and stops at 27.
    g->paper_height = 2970 + 200; // the printer's paper is 2 cm shorter
    p.append_object(std::make_unique<test_object>(obj_kind::testo, 1, QRect(0, 1000, 10, 10), true));
    p.append_object(std::make_unique<test_object>(obj_kind::testo, 1, QRect(0, 10, 10, 10)));

    script().push_answer(answer::yes);
    g->resize_pages_to_printer(true);
    EXPECT_DOUBLE_EQ(p.page_height(), 27);
    // The report takes over the printer's paper height even though the page could not shrink by
    // the full difference.
    EXPECT_EQ(g->paper_height, 2970);
    // The object anchored to the bottom moves up by the centimetre really removed, 38 pixels at 96
    // per inch, not by the 2 cm asked for. The other object stays where it is.
    EXPECT_EQ(p.object(1)->geometry.top(), 1000 - cm_to_screen_y(1));
    EXPECT_EQ(p.object(2)->geometry.top(), 10);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "Ridimensionamento foglio");
    EXPECT_FALSE(g->resizing);
}

TEST_F(ModelTest, ResizeAnsweredNoOrNotApplicable) {
    g->paper_height = 2800;
    script().push_answer(answer::no);
    g->resize_pages_to_printer(true);
    EXPECT_EQ(page(1).page_height(), 28);
    // Answering no leaves the recorded paper height as well as the page, so the difference is
    // still there at the next call.
    EXPECT_EQ(g->paper_height, 2800);

    g->phisical_page_width = 2000;
    g->phisical_page_height = 2800;
    // False means that no question is put. With both physical page sizes set, the resize does not
    // apply and nothing changes.
    g->resize_pages_to_printer(false);
    EXPECT_EQ(g->paper_height, 2800);

    g->phisical_page_height = 0;
    g->resize_pages_to_printer(false); // grows by 1.7 cm, section 2 absent
    EXPECT_DOUBLE_EQ(page(1).page_height(), 29.7);
}

TEST_F(ModelTest, ResizeGrowsFramesAcrossTheDetail) {
    add_section(); // top 11, height 6 (autosize)
    cl_logical_page& p = page(1);
    // 17 cm is the bottom of the detail, 11 + 6. The rectangle starts above the detail and ends 10
    // pixels below that point, so it spans the detail; the line lies wholly below it.
    const int c = cm_to_screen_y(17);
    p.append_object(std::make_unique<test_object>(obj_kind::rettangolo, 1, QRect(0, 10, 10, c)));
    p.append_object(std::make_unique<test_object>(obj_kind::linea, 1, QRect(0, c + 5, 10, 1)));
    g->paper_height = 2970 - 100;
    g->resize_pages_to_printer(false);
    const int b = cm_to_screen_y(1);
    // The paper is 1 cm taller than recorded. The frame across the detail grows by that
    // centimetre, the line below moves down by it, and the autosize detail takes it up, from 6 to
    // 7.
    EXPECT_EQ(p.object(1)->geometry.height(), c + b);
    EXPECT_EQ(p.object(2)->geometry.top(), c + 5 + b);
    EXPECT_DOUBLE_EQ(p.section(2)->height, 7);
    EXPECT_DOUBLE_EQ(p.page_height(), 29);
}

TEST_F(ModelTest, SelectReportPrinterFallsBackToTheAlternative) {
    // An empty name asks for no particular printer and succeeds. An unknown name fails unless the
    // alternative printer can be selected.
    EXPECT_TRUE(g->select_report_printer(QString()));
    EXPECT_FALSE(g->select_report_printer("Assente"));
    g->printer_alt = "Morvane PDF";
    EXPECT_TRUE(g->select_report_printer("Assente"));
}

TEST_F(ModelTest, ImageFileName) {
    g->set_file_name("/tmp/Reports/../Reports/Fattura.mrv");
    EXPECT_EQ(g->file_name, "/tmp/Reports/Fattura.mrv");
    EXPECT_EQ(g->application_title, "MORVANE - /tmp/Reports/Fattura.mrv");
    EXPECT_EQ(g->image_file_name(false), "/tmp/Reports/Fattura.jpg");
    g->default_export_filepath = "C:\\export\\";
    // The export folder replaces the report's own folder. Backslashes become slashes, and the one
    // at the end is not doubled.
    EXPECT_EQ(g->image_file_name(false), "C:/export/Fattura.jpg");
    g->default_image_filename = "pagina_$NUM";
    set_section1_substitution([](const QString& s) { return QString(s).replace("$NUM", "7"); });
    EXPECT_EQ(g->image_file_name(true), "C:/export/pagina_7.jpg");
    // The substitution is set through a free function, not in g, so it has to be removed by hand.
    set_section1_substitution(nullptr);
}

TEST_F(ModelTest, CloseReportAsksToSave) {
    add_section();
    g->set_modified(true);
    script().push_answer(answer::cancel);
    // Cancel stops the closing before anything is touched; the added section is still there.
    EXPECT_FALSE(g->close_report());
    EXPECT_EQ(page(1).section_count, 2);

    script().push_answer(answer::no);
    g->db_table = "clienti";
    g->page_info[1].description = "x";
    // Answering no closes without saving, and the context goes back to a new report: one section,
    // empty table name and description, not modified.
    EXPECT_TRUE(g->close_report());
    EXPECT_EQ(page(1).section_count, 1);
    EXPECT_EQ(page(1).section(2), nullptr);
    EXPECT_TRUE(g->db_table.isEmpty());
    EXPECT_TRUE(g->page_info[1].description.isEmpty());
    EXPECT_FALSE(g->modified);
    EXPECT_EQ(script().shown()[0].text, "Vuoi salvare le modifiche?");
}

TEST_F(ModelTest, LabelSheetWiderThanThePrinter) {
    // Two labels of 10 cm and the gap of 1 cm already need 21 cm, more than the 20 that can be
    // printed, so the question is put.
    printer->set_paper(2084, 2970); // printable width 20 cm
    page(1).page_width = 10;
    page(1).set_page_height(5);
    misure().lab_per_row = 2;
    misure().labels_gap_x = 1;
    script().push_answer(answer::no);
    EXPECT_FALSE(check_label_sheet(1));
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].text,
              "La pagina fisica di stampa (larga 20 cm) è più stretta della stampa che si vuole eseguire (23 cm)."
              "\r\n\r\nVuoi proseguire ugualmente?");
    // Refusing to go on adds a second message asking for the label to be corrected, and the check
    // fails. Answering yes lets the same sheet pass.
    EXPECT_TRUE(script().shown()[1].text.startsWith("Correggi le caratteristiche dell'etichetta"));
    script().push_answer(answer::yes);
    EXPECT_TRUE(check_label_sheet(1));
    misure().lab_per_row = 1;
    misure().labels_gap_x = 0;
}

TEST_F(ModelTest, PhysicalPageState) {
    cl_job& job = the_job();
    job.set_current_physical_page(5);
    job.set_current_physical_page(3);
    // The highest page is kept when the current one goes back from 5 to 3; setting 0 clears both.
    EXPECT_EQ(job.highest_physical_page(), 5);
    job.set_current_physical_page(0);
    EXPECT_EQ(job.highest_physical_page(), 0);

    page(1).physical_page_count = 4;
    // Page 1 takes physical pages 1 to 4, so page 2 starts at 5.
    EXPECT_EQ(job.first_physical_page(2), 5);
    cl_logical_page& p = page(2);
    // The marks are kept relative to the first physical page of the logical page: physical 6 with
    // first page 5 is number 2.
    p.mark_record_start(6, 5); // previous page has no record end: not marked
    EXPECT_FALSE(p.record_start(2));
    // The first page needs no record end before it, so number 1 is marked. Number 3 is accepted
    // below because number 2 has had its record end marked by then.
    p.mark_record_start(5, 5);
    p.mark_record_end(6, 5);
    p.mark_record_start(7, 5);
    EXPECT_TRUE(p.record_start(1));
    EXPECT_TRUE(p.record_start(3));
    EXPECT_EQ(p.last_record_start_at_or_before(2), 1);
    EXPECT_EQ(p.first_record_end_from(1), 2);
    // 0 is the answer for "none", which works because the relative numbers start at 1.
    EXPECT_EQ(p.first_record_end_from(0), 0);
    p.reset_print_state();
    EXPECT_EQ(p.last_record_start_at_or_before(3), 0);
    EXPECT_EQ(p.physical_page_count, 0);
}

TEST_F(ModelTest, ObjectTableLimitAndSelection) {
    cl_logical_page& p = page(1);
    for (int i = 0; i < 300; ++i)
        p.append_object(std::make_unique<test_object>(obj_kind::testo, 1, QRect()));
    // The table holds 300 objects; the 301st is refused with an Error.
    EXPECT_THROW(p.append_object(std::make_unique<test_object>(obj_kind::testo, 1, QRect())), Error);
    p.set_selected(4, true);
    p.set_selected(9, true);
    EXPECT_EQ(p.selected_count(), 2);
    EXPECT_EQ(p.nth_selected(0), 4);
    // The selected objects are counted from 1, with 0 taken as the first one too. Past the last
    // one the result is 0.
    EXPECT_EQ(p.nth_selected(2), 9);
    EXPECT_EQ(p.nth_selected(3), 0);
    p.delete_object(4);
    // Deleting object 4 moves the later ones down by one, and the selection moves with them: the
    // selected 9 is now 8. With 299 objects left, 300 is out of range.
    EXPECT_EQ(p.nth_selected(1), 8);
    EXPECT_THROW(p.delete_object(300), Error);
}

} // namespace
} // namespace morv::test
