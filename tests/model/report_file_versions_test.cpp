/*
 * Loads report files of several layout versions and checks that each value lands in its field,
 * that settings a layout lacks get their defaults, and that unreadable files are refused with the
 * right message. The old layouts come from fixture files, while the damaged and cut ones are made
 * by saving a fresh report and altering its lines. Lines are therefore addressed by position:
 * header numbers count from 1 and list indexes from 0, and some positions count back from the end.
 * A change to the written layout shifts these positions, and the edits below must follow.
 */
#include "report_file_testing.h"

namespace morv::test {
namespace {

class OldReportTest : public ReportFileTest {
protected:
    // A failed ASSERT returns only from this helper, and the test's own checks still run. The
    // reader's failure text is printed so that the first message tells where the reading stopped.
    void load_fixture(const QString& name) {
        ASSERT_TRUE(g->load_report(fixture_path(name), QString())) << last_report_read_failure();
    }
};

// The file's version 1 is turned into 256 on reading, so later comparisons of version numbers see
// one rising scale.
TEST_F(OldReportTest, Version1ReadsAs256WithThePageOnHeaderLine15) {
    load_fixture("report_v1.MRV");
    EXPECT_EQ(g->report_version, 256);
    EXPECT_TRUE(g->descrizione_report.isEmpty());
    EXPECT_EQ(misure().lab_per_row, 2);
    EXPECT_EQ(misure().lab_per_page, 5);
    EXPECT_DOUBLE_EQ(misure().labels_gap_x, 0.2);
    EXPECT_DOUBLE_EQ(misure().labels_gap_y, 0.3);
    EXPECT_FALSE(misure().show_griglia);
    EXPECT_EQ(g->db_alias_or_driver, "VECCHIO");
    EXPECT_EQ(g->db_table, "clienti");
    EXPECT_EQ(g->printer_main, "Stampante");
    EXPECT_EQ(g->griglia, 10);
    EXPECT_TRUE(g->legacy_landscape);
    // Settings the layout lacks keep their read defaults.
    EXPECT_TRUE(g->force_font_exist);
    // These values aren't in the file: they must come from the defaults set for reading, not from
    // what the report in memory held before.
    EXPECT_TRUE(g->show_hidden_objects);
    EXPECT_EQ(g->numero_copie_default, 1);
    EXPECT_TRUE(g->sql_pre_01.isEmpty());
    const cl_logical_page& p = page(1);
    EXPECT_TRUE(p.landscape);
    EXPECT_DOUBLE_EQ(p.page_width, 21.0);
    EXPECT_DOUBLE_EQ(p.page_height(), 29.7);
    EXPECT_DOUBLE_EQ(p.current_profile().margin_left, 1.5);
    EXPECT_DOUBLE_EQ(p.current_profile().margin_top, 2.0);
    EXPECT_EQ(p.section_count, 1);
    EXPECT_EQ(p.section(1)->name(), "Corpo");
    EXPECT_EQ(p.section(1)->sql_select, QStringList{"select * from clienti"});
    EXPECT_TRUE(p.section(1)->dont_break_fields);
    EXPECT_TRUE(p.section(1)->reprint);
    EXPECT_EQ(p.section(1)->font.family(), "Arial");
    EXPECT_TRUE(p.section(1)->font.bold());
    EXPECT_FALSE(g->external_too_old);
}

// This layout has the SQL lists run before and after the report, but no number of copies, which
// therefore stays at 1.
TEST_F(OldReportTest, Version263HasScriptsButNoCopiesYet) {
    load_fixture("report_v263.MRV");
    EXPECT_EQ(g->report_version, 263);
    EXPECT_EQ(g->descrizione_report, "Fatture 263");
    EXPECT_EQ(g->textmode_font.family(), "Courier New");
    EXPECT_TRUE(g->textmode_font.bold());
    EXPECT_EQ(g->textmode_columns, 80);
    EXPECT_EQ(g->textmode_lpi, 6);
    EXPECT_EQ(g->default_export_filepath, "C:\\export\\");
    EXPECT_EQ(g->remarks, QStringList{"nota"});
    EXPECT_EQ(g->isolation, 1);
    EXPECT_EQ(g->jpeg_compression_quality, 80);
    EXPECT_EQ(g->sql_pre_01, QStringList{"delete from tmp"});
    EXPECT_EQ(g->sql_post_01, QStringList{"drop table tmp"});
    EXPECT_EQ(g->printer_alt, "Riserva");
    EXPECT_EQ(g->numero_copie_default, 1);
    EXPECT_EQ(g->tray_main, "Cassetto 1");
    EXPECT_EQ(g->tray_alt, "Cassetto 2");
    EXPECT_EQ(g->phisical_page_width, 2100);
    EXPECT_EQ(g->phisical_page_height, 2970);
    EXPECT_FALSE(g->forza_printer_report);
    EXPECT_EQ(g->db_params, QStringList{"USER NAME=anna"});
    // The parameters are checked in two places because the load must hand them on to the
    // connection object as well as keep them in the report.
    EXPECT_EQ(g->db_morvane->params, QStringList{"USER NAME=anna"});
    EXPECT_EQ(g->page_info[1].description, "Pagina fatture");
    EXPECT_FALSE(g->page_info[1].external);
    // The page's own 19 by 27 is stored apart from the 2100 by 2970 checked above; neither may
    // overwrite the other.
    EXPECT_DOUBLE_EQ(page(1).page_width, 19.0);
    EXPECT_DOUBLE_EQ(page(1).page_height(), 27.0);
    EXPECT_FALSE(page(1).landscape);
}

TEST_F(OldReportTest, Version525HasThePageOwnSizeLine) {
    load_fixture("report_v525.MRV");
    EXPECT_EQ(g->numero_copie_default, 1);
    const cl_logical_page& p = page(1);
    EXPECT_TRUE(p.landscape);
    EXPECT_DOUBLE_EQ(p.page_width, 21.0);
    EXPECT_DOUBLE_EQ(p.page_height(), 14.85);
    EXPECT_DOUBLE_EQ(p.current_profile().margin_left, 1.25);
    EXPECT_DOUBLE_EQ(p.current_profile().margin_top, 0.75);
    EXPECT_EQ(p.current_profile().device_mode, 0);
    ASSERT_EQ(p.section_count, 2);
    // Sections count from 1 and the parent is given by number, so section 2 with parent 1 hangs
    // directly under the main section.
    const cl_sezione& s = *p.section(2);
    EXPECT_EQ(s.name(), "Righe");
    EXPECT_EQ(s.parent(), 1);
    EXPECT_DOUBLE_EQ(s.top, 2.0);
    EXPECT_DOUBLE_EQ(s.height, 5.0);
    EXPECT_DOUBLE_EQ(s.group_height, 1.0);
    EXPECT_FALSE(s.export_);
    EXPECT_TRUE(s.dont_break_subsections);
    EXPECT_TRUE(s.autosize);
    EXPECT_FALSE(s.fill_tutto);
}

TEST_F(OldReportTest, Version544ReadsProfilesAndTheForceLetter) {
    load_fixture("report_v544.MRV");
    EXPECT_EQ(g->numero_copie_default, 4);
    EXPECT_TRUE(g->forza_printer_report);
    const cl_logical_page& p = page(1);
    ASSERT_EQ(p.profiles().size(), 2u);
    EXPECT_EQ(p.profiles()[0]->name(), "ufficio");
    EXPECT_EQ(p.profiles()[0]->profile_printer, "Laser");
    EXPECT_EQ(p.profiles()[0]->profile_tray, "Alto");
    EXPECT_EQ(p.profiles()[0]->device_mode, 1);
    EXPECT_DOUBLE_EQ(p.profiles()[0]->margin_top, 0.75);
    EXPECT_EQ(p.profiles()[1]->name(), "default");
    // Compared by address: the current profile must be the very object in the list, not an equal
    // copy, or changes made through one wouldn't show in the other.
    EXPECT_EQ(&p.current_profile(), p.profiles()[0].get());
    EXPECT_EQ(p.section(1)->name(), "Principale");
}

// The two pages carry opposite message flags, so a reader that mixed up the pages or used one
// value for both would be noticed.
TEST_F(OldReportTest, Version563HasPageIdsAndMessageFlags) {
    load_fixture("report_v563.MRV");
    EXPECT_EQ(g->logical_page_count, 2);
    EXPECT_EQ(g->page_info[1].page_id, "COVER");
    EXPECT_FALSE(g->page_info[1].message_if_not_printed);
    EXPECT_EQ(g->page_info[2].page_id, "BODY");
    EXPECT_TRUE(g->page_info[2].message_if_not_printed);
    EXPECT_EQ(page(2).section(1)->name(), "Principale_2");
    EXPECT_EQ(current_page_index(), 2);
}

// Two messages are expected in this order: the reason from the version check, then the general
// failure from the load.
TEST_F(OldReportTest, NewerVersionIsRefusedWithoutShift) {
    EXPECT_FALSE(g->load_report(fixture_path("report_v600.MRV"), QString()));
    const QString name = fixture_path("report_v600.MRV");
    ASSERT_EQ(script().shown().size(), 2u) << script().texts().join(" | ");
    EXPECT_EQ(script().shown()[0].text,
              "Impossibile leggere il file <" + name +
                  ">\r\n\r\n"
                  "La versione del file è successiva a quella di MORVANE\r\n\r\n"
                  "(in apertura schiaccia lo shift per forzare la lettura del file)");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    EXPECT_EQ(script().shown()[1].text, "Lettura file fallita");

    script().clear_shown();
    // Only shift on its own forces the reading. With ctrl held as well the file is still refused.
    script().hold_keys({.shift = true, .ctrl = true});
    EXPECT_FALSE(g->load_report(name, QString()));

    script().hold_keys({.shift = true});
    ASSERT_TRUE(g->load_report(name, QString())) << script().texts().join(" | ");
    // The forced load keeps the file's own number, 600, and doesn't lower it to the program's.
    EXPECT_EQ(g->report_version, 600);
    EXPECT_EQ(g->page_info[1].page_id, "COVER");
}

TEST_F(ReportFileTest, RuntimeNamesTheLibraryInTheVersionMessage) {
    QStringList lines = saved_lines();
    // One above the 571 that a save produces, the smallest step that must be refused. The constant
    // counts from 1, hence the minus one.
    lines[header_line::version - 1] = " 572";
    g->host = globale_host::runtime;
    EXPECT_FALSE(load_lines(lines));
    // The first message is examined because the general failure message follows it.
    EXPECT_TRUE(script().texts()[0].contains("successiva a quella della libreria MORVRT.DLL"));
}

// One letter in the wrong case is enough: the first line is compared exactly. This refusal shows a
// single message, without the general "Lettura file fallita" after it.
TEST_F(ReportFileTest, WrongFirstLineIsNotAReportFile) {
    QStringList lines = saved_lines();
    lines[0] = "File formato MORVANe";
    EXPECT_FALSE(load_lines(lines));
    EXPECT_EQ(script().texts(), QStringList{"Il formato del file non è corretto"});
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
}

// Damaged files: each one fails with the reader's message, never more.
TEST_F(ReportFileTest, DamagedFilesFailCleanly) {
    // The undamaged lines are kept constant and each case gets its own copy, so one damage never
    // carries over into the next.
    const QStringList good = saved_lines();
    const int body = header_line::body - 1;
    // The message defaults to the general failure, so a case names one only when it differs, as
    // the empty file does: it already fails at the first line.
    struct damage {
        const char* what;
        std::function<QStringList(QStringList)> apply;
        const char* message = "Lettura file fallita";
    };
    const damage cases[] = {
        {"empty file", [](QStringList) { return QStringList(); },
         "Il formato del file non è corretto"},
        {"header cut", [](QStringList l) { return l.mid(0, 20); }},
        {"version not a number",
         [](QStringList l) {
             l[1] = "abc";
             return l;
         }},
        {"version zero",
         [](QStringList l) {
             l[1] = "0";
             return l;
         }},
        {"13 pages",
         [body](QStringList l) {
             // The report model has 12 pages, so 13 is the first count that would index past them.
             l[body] = "1 13";
             return l;
         }},
        {"no pages",
         [body](QStringList l) {
             l[body] = "1 0";
             return l;
         }},
        {"five sections",
         [body](QStringList l) {
             // A page holds at most four sections; a count of five has to be refused before a
             // fifth is stored.
             l[body + 10] = "5";
             return l;
         }},
        {"a billion objects",
         [](QStringList l) {
             // The object count is reached from the end of the file, 21 lines back. A reader that
             // set aside room by this number would run out of memory before it noticed that the
             // records are missing.
             l[l.size() - 21] = "1000000000";
             return l;
         }},
        {"301 objects",
         [](QStringList l) {
             l[l.size() - 21] = "301";
             return l;
         }},
        {"objects without records",
         [](QStringList l) {
             l[l.size() - 21] = "2";
             return l;
         }},
        {"labels line short",
         [](QStringList l) {
             // Five values where the line has nine, as the next case shows.
             l[14] = "0 0 0 0 1";
             return l;
         }},
        {"huge real",
         [](QStringList l) {
             // 1e300 is a valid double, so parsing alone accepts it and only a check of the range
             // can refuse it.
             l[14] = "0 0 0 0 1 1 1e300 0 TRUE";
             return l;
         }},
        {"font size absurd",
         [body](QStringList l) {
             l[body + 30] = "0 999999";
             return l;
         }},
        {"profile mode 7",
         [body](QStringList l) {
             l[body + 17] = "7 1.000 1.000";
             return l;
         }},
        {"binary",
         [](QStringList l) {
             l[1] = QString::fromLatin1("\x01\x02\xff");
             return l;
         }},
    };
    for (const auto& c : cases) {
        script().clear_shown();
        const QStringList lines = c.apply(good);
        EXPECT_FALSE(load_lines(lines)) << c.what;
        EXPECT_FALSE(script().texts().isEmpty()) << c.what;
        // The expectation above doesn't stop the test, and back() on an empty list is undefined,
        // so the text is compared only when there is one.
        if (!script().texts().isEmpty()) {
            EXPECT_EQ(script().texts().back(), QString::fromUtf8(c.message)) << c.what;
        }
        // A file refused halfway must not leave objects on the page, nor the loading flag set for
        // whatever is done next.
        EXPECT_EQ(current_page().object_count, 0) << c.what;
        EXPECT_FALSE(g->loading);
    }
}

// The header still announces three pages, but the lines end after the first. The load succeeds and
// lowers the count to the one page really read.
TEST_F(ReportFileTest, FileEndingAfterAPageHasThePagesItHolds) {
    g->logical_page_count = 3;
    QStringList lines = saved_lines();
    const int second = lines.indexOf("Principale_2");
    ASSERT_GT(second, 0);
    // Cut the file right before the second page block (23 lines before its section name).
    lines = lines.mid(0, second - 23);
    ASSERT_TRUE(load_lines(lines)) << script().texts().join(" | ");
    EXPECT_EQ(g->logical_page_count, 1);
}

TEST_F(ReportFileTest, LineEndsMayBeBareLineFeeds) {
    saved_lines();
    QByteArray bytes = file_bytes(path("r.mrv"));
    bytes.replace("\r\n", "\n");
    QFile f(path("lf.mrv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out the buffered bytes; the load below opens the same file by name and would
    // otherwise find it short.
    f.close();
    EXPECT_TRUE(g->load_report(path("lf.mrv"), QString())) << script().texts().join(" | ");
}

} // namespace
} // namespace morv::test
