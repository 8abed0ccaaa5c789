/*
 * Saves reports, loads them again and compares, both as a dump of the whole model and byte by
 * byte, and pins down the positions of lines in the file. build_rich_report() fills a report with
 * distinctive values, and the layout tests look for those same values at fixed offsets, so a
 * change there has to be carried over to them. Other tests edit the saved lines and load the
 * result to see how unknown or empty entries are read. The remaining ones cover the character set,
 * label reports and what a load must clear away.
 */
#include "report_file_testing.h"

#include "model/report_file/report_file_dump.h"
#include "model/report_file/report_file_hooks.h"
#include "model/section_tree.h"

#include <QJsonDocument>

namespace morv::test {
namespace {

// Every report setting, page, profile and section attribute away from its default.
void build_rich_report(Tglobale& g) {
    // Accented letters and the euro sign lie outside ASCII but inside Windows-1252, so they also
    // test the conversion of text.
    g.descrizione_report = "Fatture àèìòù €";
    g.printer_main = "Ufficio";
    g.printer_alt = "Magazzino";
    g.tray_main = "Cassetto 1";
    g.tray_alt = "Manuale";
    g.forza_printer_report = true;
    g.numero_copie_default = 3;
    g.phisical_page_width = 2100;
    g.phisical_page_height = 2970;
    g.autosize_page = false;
    g.paper_height = misure().printer_paper_height;
    g.compressed_bmp = false;
    g.jpeg_compression_quality = 75;
    g.jpeg_percentuale = 150;
    g.default_image_filename = "pagina";
    g.default_export_filepath = "C:\\export\\";
    g.force_font_exist = true;
    g.show_hidden_objects = true;
    g.textmode_report = true;
    g.textmode_font = QFont("Liberation Mono", 11);
    g.textmode_font.setItalic(true);
    g.textmode_font_colour = 32768;
    g.textmode_columns = 80;
    g.textmode_rows = 66;
    g.textmode_cpi = 10;
    g.textmode_lpi = 6;
    g.log_parametri = true;
    g.create_index = true;
    g.show_index = true;
    g.sql_debug = false;
    g.use_griglia = false;
    g.griglia = 12;
    g.db_use_alias = true;
    g.db_alias_or_driver = "DEMO";
    g.db_table = "clienti";
    g.db_params = {"USER NAME=anna", "PORT=5432"};
    g.login_prompt = true;
    g.default_code_field = "codice";
    g.use_transaction = true;
    g.commit_transaction = true;
    g.isolation = 2;
    g.sql_pre_01 = {"delete from t", "insert into t values (1)"};
    g.sql_pre_02 = {"update t set a = 2"};
    g.sql_pre_03 = {"select 1"};
    g.sql_post_01 = {"drop table t"};
    g.stored_procs = {"procedure p(a integer)"};
    g.remarks = {"nota uno", "nota due"};
    g.save_history = {"riga 1", "riga 2"};
    misure().lab_per_row = 3;
    misure().lab_per_page = 8;
    misure().labels_gap_x = 0.25;
    misure().labels_gap_y = 0.5;
    misure().show_griglia = false;
    misure().print_bordo = true;
    misure().pagina_intera = false;

    g.logical_page_count = 2;
    for (int p = 1; p <= 2; ++p) {
        // Each page is selected before it is filled, because later calls act on the current page.
        g.select_logical_page(p, false, false);
        cl_logical_page& page = logical_page(p);
        g.page_info[p].description = QStringLiteral("Pagina %1").arg(p);
        g.page_info[p].page_id = QStringLiteral("ID%1").arg(p);
        g.page_info[p].message_if_not_printed = false;
        page.landscape = p == 2;
        page.page_width = 21.0 + p;
        page.set_page_height(29.7);
        cl_print_profile& first = page.current_profile();
        first.profile_printer = "Laser";
        first.profile_tray = "Alto";
        first.device_mode = 2;
        first.margin_left = 0.5;
        first.margin_top = 0.75;
        // The new profile starts as a copy of the current one: it keeps Laser, Alto and the top
        // margin 0.75, and only the device mode and left margin are changed. PageBlockLayout
        // relies on this.
        cl_print_profile* second = page.add_profile("Bozza");
        second->device_mode = 1;
        second->margin_left = 2.125;
        page.select_profile("default");
    }
    g.select_logical_page(1, false, false);
    cl_logical_page& page = logical_page(1);
    // A new section becomes a child of current_section. The three calls give sections 2 and 4 the
    // parent 1, and section 3 the parent 2, so the tree has three levels.
    page.current_section = 1;
    ASSERT_EQ(add_section(), 2);
    page.current_section = 2;
    ASSERT_EQ(add_section(), 3);
    page.current_section = 1;
    ASSERT_EQ(add_section(), 4);
    for (int n = 1; n <= 4; ++n) {
        cl_sezione& s = *page.section(n);
        // Section 1 keeps its name Principale, which the layout tests search for, as they do for
        // Sez_2 to Sez_4.
        if (n > 1)
            s.set_name(QStringLiteral("Sez_%1").arg(n));
        s.dont_break_fields = false;
        s.dont_break_subsections = false;
        s.blanks = true;
        s.senza_dati = true;
        s.stampa_anche_se_vuota = n == 1;
        s.dont_print = n == 3;
        s.print_only_if_subsection_has_records = true;
        // Section 1 always reads back with reprint: the file has no letter for "off".
        s.reprint = true;
        s.conta_records = n == 2;
        // Gives 1, 2, 0 and 1 for sections 1 to 4. In the file 1 appears as the letter I, 2 as H,
        // and 0 has no letter.
        s.set_draw(n % 3);
        s.draw_last_line = true;
        s.autosize = n == 2;
        s.export_ = n != 4;
        s.sql_select = {QStringLiteral("select * from t%1").arg(n), "where a = 1"};
        s.sql_scripts = {"call p(1)"};
        s.start_record_sql = {"insert into toc values (:a)"};
        // The value contains a line break, while the file is read line by line, so it has to
        // survive being stored within its record.
        s.export_sql = "select a,\r\nb from t";
        s.export_filename = "uscita.dbf";
        s.record_name = "fattura";
        s.obj_pos_width = "totale";
        s.codice_record = "codice";
        s.font = QFont("Liberation Serif", 14);
        s.font.setBold(true);
        s.font.setUnderline(true);
        s.font_colour = 255;
    }
    g.select_logical_page(1, false, false);
}

QByteArray dump(const Tglobale& g) {
    return QJsonDocument(dump_report(g)).toJson();
}

TEST_F(ReportFileTest, RichReportRoundTripsByteForByte) {
    build_rich_report(*g);
    // Taken before saving, so a save that altered the model would show up as well.
    const QByteArray before = dump(*g);
    ASSERT_TRUE(g->save_report(path("a.mrv"))) << script().texts().join(" | ");
    ASSERT_TRUE(g->load_report(path("a.mrv"), QString())) << script().texts().join(" | ");
    const QByteArray after = dump(*g);
    // Compared as std::string so that a failure prints the JSON as readable text.
    EXPECT_EQ(after.toStdString(), before.toStdString());
    ASSERT_TRUE(g->save_report(path("b.mrv")));
    // The second file is written from the loaded report. Equal bytes show that nothing the file
    // holds is lost or rewritten on the way through the model.
    EXPECT_EQ(file_bytes(path("a.mrv")), file_bytes(path("b.mrv")));
    EXPECT_EQ(page(1).section_count, 4);
    EXPECT_EQ(page(1).section(3)->parent(), 2);
    EXPECT_EQ(page(2).profiles().size(), 2u);
    // Added as Bozza: profile names end up in lower case.
    EXPECT_EQ(page(2).profiles()[1]->name(), "bozza");
    // Tools that read the report see the debug notice only when asked to debug.
    EXPECT_TRUE(script().texts().filter("debug").isEmpty());
}

// Dashes and typographic quotes are the bytes 0x96, 0x97, 0x93 and 0x94 of the file and
// the characters U+2013, U+2014, U+201C and U+201D inside.
TEST_F(ReportFileTest, WindowsDashesAndQuotesKeepTheirBytes) {
    const QByteArray bytes("a\x96"
                           "b\x97"
                           "c\x93"
                           "d\x94");
    const QString text = QStringLiteral("a\u2013b\u2014c\u201Cd\u201D");
    EXPECT_EQ(from_cp1252(bytes), text);
    EXPECT_EQ(to_cp1252(text), bytes);

    g->descrizione_report = text;
    page(1).section(1)->sql_select = {QStringLiteral("select \u201Cx\u201D \u2013 1")};
    saved_lines();
    const QByteArray file = file_bytes(path("r.mrv"));
    EXPECT_TRUE(file.contains(bytes)) << file.toStdString();
    EXPECT_TRUE(file.contains("select \x93x\x94 \x96 1")) << file.toStdString();
    // Emptied so that the text compared below can only come from the file.
    g->descrizione_report.clear();
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString()));
    EXPECT_EQ(g->descrizione_report, text);
    EXPECT_EQ(page(1).section(1)->sql_select,
              QStringList{QStringLiteral("select \u201Cx\u201D \u2013 1")});
    ASSERT_TRUE(g->save_report(path("s.mrv")));
    EXPECT_EQ(file_bytes(path("s.mrv")), file);
}

TEST_F(ReportFileTest, StoredProceduresAreParsedAfterTheHeader) {
    build_rich_report(*g);
    saved_lines();
    QStringList parsed;
    set_stored_procedures_parser([&](const QStringList& declarations) { parsed = declarations; });
    const bool ok = g->load_report(path("r.mrv"), QString());
    // The hook writes to a local variable, so it is removed before the first assertion that could
    // leave the test.
    set_stored_procedures_parser({});
    ASSERT_TRUE(ok);
    EXPECT_EQ(parsed, QStringList{"procedure p(a integer)"});
}

TEST_F(ReportFileTest, SectionRecordLayout) {
    build_rich_report(*g);
    const QStringList lines = saved_lines();
    // The section's name opens its record, and the offsets below count from there.
    const int first = lines.indexOf("Sez_2");
    ASSERT_GT(first, 0);
    EXPECT_EQ(lines[first + 1], "1 12.0000 6.0000 3.0000");
    // Section 2: blanks, fill, reprint, counter, rectangle, last line, autosize, subsection rule.
    EXPECT_EQ(lines[first + 2], "BCFGHJY");
    // The lines of a query are joined by the byte 0xFF into one line of the file, so the
    // comparison is made on bytes.
    EXPECT_EQ(to_cp1252(lines[first + 3]), QByteArray("select * from t2\xFFwhere a = 1"));
    EXPECT_EQ(lines[first + 4], "0 1");
    EXPECT_EQ(lines[first + 5], "Liberation Serif");
    EXPECT_EQ(lines[first + 6], "255 14");
    // Font colour and size on one line; the next holds a letter for each style, B for bold and U
    // for underline.
    EXPECT_EQ(lines[first + 7], "BU");
    // Section 1 is not autosized: R; section 4 is not exportable: X.
    EXPECT_EQ(lines[lines.indexOf("Principale") + 2], "BCFIJRY");
    EXPECT_EQ(lines[lines.indexOf("Sez_3") + 2], "BCDFJY");
    EXPECT_EQ(lines[lines.indexOf("Sez_4") + 2], "BCFIJXY");
}

TEST_F(ReportFileTest, PageBlockLayout) {
    build_rich_report(*g);
    const QStringList lines = saved_lines();
    // header_line::body counts lines from 1, the list from 0.
    const int body = header_line::body - 1;
    // Page 1 has four sections and the report has two pages.
    EXPECT_EQ(lines[body], "4 2");
    EXPECT_EQ(lines.mid(body + 1, 3), QStringList({"", "", ""}));
    EXPECT_EQ(lines[body + 4], "F");
    EXPECT_EQ(lines[body + 5], "ID1");
    EXPECT_EQ(lines[body + 6], "F");
    EXPECT_EQ(lines[body + 10], "4");
    EXPECT_EQ(lines[body + 11], "Pagina 1");
    EXPECT_EQ(lines[body + 12], "F");
    EXPECT_EQ(lines[body + 13], " 2.20000000000000E+0001  2.97000000000000E+0001");
    EXPECT_EQ(lines.mid(body + 14, 4), QStringList({"default", "Laser", "Alto", "2 0.500 0.750"}));
    // A profile takes nine lines, followed by a flag: T means another profile follows, F ends the
    // list. So the first runs from body + 14, the second from body + 24, and its flag is at body +
    // 33.
    EXPECT_EQ(lines[body + 23], "T");
    EXPECT_EQ(lines.mid(body + 24, 4), QStringList({"bozza", "Laser", "Alto", "1 2.125 0.750"}));
    EXPECT_EQ(lines[body + 33], "F");
}

TEST_F(ReportFileTest, UnknownSectionLetterFailsUnlessShiftIsHeld) {
    build_rich_report(*g);
    QStringList lines = saved_lines();
    const int flags = lines.indexOf("Sez_2") + 2;
    // B and C are known letters, Q is not. F is left out, so reprint reads as off even though the
    // report was built with it on.
    lines[flags] = "BCQ";
    EXPECT_FALSE(load_lines(lines));
    EXPECT_EQ(script().texts().back(), "Lettura file fallita");

    // Shift counts only when held alone: together with Ctrl the load still fails.
    script().hold_keys({.shift = true, .ctrl = true});
    EXPECT_FALSE(load_lines(lines));
    script().hold_keys({.shift = true});
    ASSERT_TRUE(load_lines(lines)) << script().texts().join(" | ");
    EXPECT_TRUE(page(1).section(2)->blanks);
    EXPECT_TRUE(page(1).section(2)->fill_tutto);
    EXPECT_FALSE(page(1).section(2)->reprint);
}

TEST_F(ReportFileTest, EmptyFlagsMeanTheReadDefaults) {
    build_rich_report(*g);
    QStringList lines = saved_lines();
    const int section = lines.indexOf("Sez_3");
    // Offset 2 is the line of letters and offset 4 the one that held 0 1. Both lines stay in place
    // but empty, so the records after them do not shift.
    lines[section + 2] = "";
    lines[section + 4] = "";
    ASSERT_TRUE(load_lines(lines));
    const cl_sezione& s = *page(1).section(3);
    EXPECT_FALSE(s.dont_break_fields);
    EXPECT_FALSE(s.reprint);
    EXPECT_TRUE(s.export_);
    EXPECT_FALSE(s.autosize);
    // Below the second level a section always fills its space.
    EXPECT_TRUE(s.fill_tutto);
    // Absent values keep those of a new section.
    EXPECT_TRUE(s.stampa_anche_se_vuota);
    // build_rich_report() gave section 3 the opposite of this value and of the one above, so both
    // checks show that nothing of the earlier report is kept.
    EXPECT_FALSE(s.senza_dati);
}

TEST_F(ReportFileTest, LabelReportRoundTrip) {
    g->report_mode = false;
    page(1).page_width = 7.5;
    page(1).set_page_height(3.6);
    page(1).current_profile().margin_left = 0.4;
    page(1).current_profile().margin_top = 1.2;
    misure().lab_per_row = 3;
    misure().lab_per_page = 8;
    page(1).section(1)->sql_select = {"select * from etichette"};
    g->paper_height = misure().printer_paper_height;
    const QStringList lines = saved_lines();
    // A label report has no page blocks: a single 0 stands where a normal report gives its counts,
    // and the first section follows at once.
    EXPECT_EQ(lines[header_line::body - 1], "0");
    EXPECT_EQ(lines[header_line::body], "Principale");
    // Width, height, left and top margin of page 1 share one line here.
    EXPECT_TRUE(lines.contains("7.5000 3.6000 0.4000 1.2000"));
    const QByteArray before = dump(*g);
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString()));
    EXPECT_FALSE(g->report_mode);
    EXPECT_EQ(dump(*g).toStdString(), before.toStdString());
    ASSERT_TRUE(g->save_report(path("s.mrv")));
    EXPECT_EQ(file_bytes(path("r.mrv")), file_bytes(path("s.mrv")));
}

TEST_F(ReportFileTest, ReadingReplacesWhatThePreviousReportLeft) {
    // Saved before build_rich_report() changes g, so this file has one page with one section and
    // one profile.
    saved_lines("plain.mrv");
    build_rich_report(*g);
    saved_lines("rich.mrv");
    ASSERT_TRUE(g->load_report(path("rich.mrv"), QString()));
    // Loaded straight over the rich report without closing it, so the load itself has to drop the
    // second page, the three extra sections and the second profile.
    ASSERT_TRUE(g->load_report(path("plain.mrv"), QString()));
    EXPECT_EQ(g->logical_page_count, 1);
    EXPECT_EQ(page(1).section_count, 1);
    EXPECT_EQ(page(1).profiles().size(), 1u);
}

} // namespace
} // namespace morv::test
