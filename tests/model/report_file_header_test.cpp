/*
 * Checks the header of a report file: the layout of its lines, the flags, grid and connection
 * lines, the history, the remarks, and the number and font formats beneath them. Many tests save a
 * report, change one line of the text and load it again, so that writer and reader are tested
 * against each other. The header_line constants count lines from 1, which is why they appear with
 * - 1 as list indexes. A bad value in the header throws an Error in the line readers and makes the
 * whole load fail.
 */
#include "report_file_testing.h"

#include "model/report_file/report_file_header.h"
#include "model/report_file/report_file_lines.h"

#include <clocale>

namespace morv::test {
namespace {

TEST_F(ReportFileTest, NewReportLayoutAndReadBack) {
    const QStringList lines = saved_lines();
    ASSERT_GT(lines.size(), header_line::body);
    EXPECT_EQ(lines[0], "File formato MORVANE");
    EXPECT_EQ(lines[header_line::version - 1], " 571");
    EXPECT_EQ(lines[header_line::labels - 1], "0 0 0 0 1 1 0.0000 0.0000 TRUE");
    // A report made at start-up: hidden objects and missing fonts are off.
    EXPECT_EQ(lines[header_line::flags - 1], "t0SJ090P100F");
    EXPECT_EQ(lines[header_line::body - 1], "1 1");
    EXPECT_TRUE(file_bytes(path("r.mrv")).contains("\r\n"));

    // Loading goes into the same context that saved the file, and it must end unmodified although
    // it fills in the settings.
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString())) << script().texts().join(" | ");
    EXPECT_EQ(g->report_version, 571);
    EXPECT_EQ(g->logical_page_count, 1);
    EXPECT_EQ(page(1).section_count, 1);
    EXPECT_EQ(page(1).section(1)->name(), "Principale");
    EXPECT_EQ(page(1).page_height(), 28);
    EXPECT_EQ(page(1).page_width, 19.5);
    EXPECT_FALSE(g->modified);
    EXPECT_FALSE(g->show_hidden_objects);
    EXPECT_FALSE(g->force_font_exist);
}

struct flags_case {
    const char* line;
    bool textmode, alias, commit, transaction;
    int isolation, quality, percent;
    bool force_font;
};

TEST(ReportFileFlags, LettersSetTheirSettings) {
    const flags_case cases[] = {
        {"ABt2J075P150F", true, true, false, false, 2, 75, 150, false},
        {"C", false, false, false, false, 0, 90, 100, true}, // C alone: no transaction, no commit
        {"CT", false, false, true, true, 0, 90, 100, true},
        {"", false, false, false, false, 0, 90, 100, true},
    };
    for (const auto& c : cases) {
        // New settings for each case, so a letter that is absent shows its default: isolation 0,
        // quality 90, 100 percent, forced fonts on.
        report_settings s;
        read_flags_line(QString::fromLatin1(c.line), s);
        EXPECT_EQ(s.textmode_report, c.textmode) << c.line;
        EXPECT_EQ(s.db_use_alias, c.alias) << c.line;
        EXPECT_EQ(s.commit_transaction, c.commit) << c.line;
        EXPECT_EQ(s.use_transaction, c.transaction) << c.line;
        EXPECT_EQ(s.isolation, c.isolation) << c.line;
        EXPECT_EQ(s.jpeg_compression_quality, c.quality) << c.line;
        EXPECT_EQ(s.jpeg_percentuale, c.percent) << c.line;
        EXPECT_EQ(s.force_font_exist, c.force_font) << c.line;
        EXPECT_TRUE(s.show_hidden_objects) << c.line;
    }
}

TEST(ReportFileFlags, WrittenLettersReadBack) {
    report_settings s;
    s.textmode_report = s.db_use_alias = s.use_transaction = s.commit_transaction = true;
    s.sql_debug = s.log_all_events = s.create_index = s.show_index = true;
    s.log_parametri = s.login_prompt = true;
    // These four are on when their letter is absent, so they are switched off here to make the
    // writer put out a letter.
    s.compressed_bmp = s.autosize_page = s.show_hidden_objects = s.force_font_exist = false;
    s.isolation = 1;
    s.jpeg_compression_quality = 5;
    s.jpeg_percentuale = 250;
    const QString line = write_flags_line(s);
    // The numbers are filled with zeros, 5 as J005, because the reader expects exactly three
    // digits.
    EXPECT_EQ(line, "ABCDdEIKLlRTt1SJ005P250F");
    report_settings r;
    read_flags_line(line, r);
    // Writing the settings that were read compares them all at once: a letter lost on reading
    // would be missing from the second line.
    EXPECT_EQ(write_flags_line(r), line);
    EXPECT_FALSE(r.legacy_landscape);
    // H is accepted on reading and sets the old landscape mode, which the line written above did
    // not contain.
    read_flags_line("H", r);
    EXPECT_TRUE(r.legacy_landscape);
}

TEST(ReportFileFlags, BadLettersFail) {
    // In order: an unknown letter, an isolation level out of range, a number with too few digits,
    // a number with a letter in it, and an isolation letter without its digit.
    for (const char* line : {"Z", "t5", "J07", "Jx90", "t"}) {
        report_settings s;
        EXPECT_THROW(read_flags_line(QString::fromLatin1(line), s), Error) << line;
    }
}

TEST_F(ReportFileTest, UnknownFlagFailsTheWholeRead) {
    QStringList lines = saved_lines();
    lines[header_line::flags - 1] = "t0ZJ090P100";
    // One unknown letter is enough to refuse the file, with an error message and no beep.
    EXPECT_FALSE(load_lines(lines));
    EXPECT_EQ(script().texts().back(), "Lettura file fallita");
    EXPECT_EQ(script().shown().back().icon, Icon::error);
    EXPECT_EQ(script().beeps(), 0);
}

TEST_F(ReportFileTest, EmptyGridLineMeansGridOnMeshEightPageOne) {
    // Saved with the grid off and a mesh of 20, so the values checked below can come neither from
    // the context nor from the file.
    g->use_griglia = false;
    g->griglia = 20;
    QStringList lines = saved_lines();
    lines[header_line::grid - 1] = "";
    ASSERT_TRUE(load_lines(lines));
    EXPECT_TRUE(g->use_griglia);
    EXPECT_EQ(g->griglia, 8);
    EXPECT_EQ(current_page_index(), 1);
}

TEST_F(ReportFileTest, ShiftWhileReadingSwitchesTheGridOff) {
    const QStringList lines = saved_lines();
    // The file was saved with the grid on; holding Shift during the load overrides what it says.
    script().hold_keys({.shift = true});
    ASSERT_TRUE(load_lines(lines));
    EXPECT_FALSE(g->use_griglia);
}

TEST_F(ReportFileTest, ConnectionLineSplitsAtTheFirstBlank) {
    QStringList lines = saved_lines();
    // The first word is the alias or driver and the rest is the table, which may itself contain
    // blanks. The first word also becomes the driver name of the database.
    lines[header_line::connection - 1] = "DEMO clienti attivi";
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(g->db_alias_or_driver, "DEMO");
    EXPECT_EQ(g->db_table, "clienti attivi");
    EXPECT_EQ(g->db_morvane->driver_name, "DEMO");
    lines[header_line::connection - 1] = "DEMO";
    ASSERT_TRUE(load_lines(lines));
    EXPECT_EQ(g->db_alias_or_driver, "DEMO");
    // Without a blank there is nothing to split, and the same word serves for both.
    EXPECT_EQ(g->db_table, "DEMO");
}

TEST_F(ReportFileTest, HistoryWithoutNewSignatureIsWrittenBackScrambled) {
    g->save_history = {"01/02/2024 10:00  ANNA         ver 0571 [pc1]  prima", "seconda riga"};
    const QStringList lines = saved_lines();
    // The history is one line of the file: the scrambled text with its line breaks encoded,
    // followed by three check digits. The test undoes these steps in reverse order.
    const QString block = decode_multiline(lines[header_line::history - 1]);
    const QString text = block.left(block.size() - 3);
    // Scrambling a second time gives back the plain text, so one function serves for writing and
    // reading.
    EXPECT_EQ(scramble_history(text), g->save_history.join("\r\n"));
    EXPECT_NE(text, g->save_history.join("\r\n"));
    for (QChar c : block.right(3))
        EXPECT_TRUE(c.isDigit());
    EXPECT_FALSE(lines[header_line::history - 1].contains('\r'));

    // The check digits are not compared.
    QStringList changed = lines;
    // Replaces the check digits with 999; the load still succeeds and gives the same history.
    changed[header_line::history - 1] = encode_multiline(text) + "999";
    const QStringList history = g->save_history;
    ASSERT_TRUE(load_lines(changed));
    EXPECT_EQ(g->save_history, history);
}

TEST(ReportFileHistory, ScramblingKeepsClassesAndIsItsOwnInverse) {
    const QString text = "Anna 2024-01-31 ver 0571 [è]";
    const QString s = scramble_history(text);
    ASSERT_EQ(s.size(), text.size());
    for (int i = 0; i < text.size(); ++i) {
        // Upper case letters, lower case letters and digits stay in their own class and place, so
        // the length and the look of the text are kept.
        EXPECT_EQ(s[i].isUpper(), text[i].isUpper());
        EXPECT_EQ(s[i].isLower(), text[i].isLower());
        EXPECT_EQ(s[i].isDigit(), text[i].isDigit());
    }
    EXPECT_EQ(scramble_history(s), text);
    EXPECT_EQ(read_history_block(write_history_block({})), QStringList());
    // An empty history is still written with its three digits, and reads back as an empty list,
    // not as one empty line.
    EXPECT_EQ(write_history_block({}), "000");
}

TEST_F(ReportFileTest, SaveAddsTheSignatureLineThatTheNextSaveKeeps) {
    g->dont_write_version = false;
    g->operator_name = "ANNA";
    g->change_notes = "prova";
    g->save_history = {"vecchia"};
    const QStringList lines = saved_lines();
    // Kept in memory too: a second save of the session must not drop the first one's line.
    ASSERT_EQ(g->save_history.size(), 2);
    EXPECT_EQ(g->save_history[1], "vecchia");
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString()));
    ASSERT_EQ(g->save_history.size(), 2);
    EXPECT_TRUE(g->save_history[0].contains("  ANNA         ver 0571 [")) << g->save_history[0];
    EXPECT_TRUE(g->save_history[0].endsWith("]  prova"));
    EXPECT_EQ(g->save_history[1], "vecchia");
}

TEST_F(ReportFileTest, CancelledSignatureAbandonsTheSave) {
    g->dont_write_version = false;
    script().push_form(std::nullopt);
    // Cancelling the form leaves no file behind and counts as a choice of the user, so the save
    // returns false without the message for a failed save.
    EXPECT_FALSE(g->save_report(path("r.mrv")));
    EXPECT_FALSE(QFileInfo::exists(path("r.mrv")));
    EXPECT_TRUE(script().texts().filter("Salvataggio fallito").isEmpty());
}

TEST_F(ReportFileTest, RemarksAreAnFfList) {
    g->remarks = {"prima nota", "seconda", ""};
    const QStringList lines = saved_lines();
    // Byte FF separates the remarks: three remarks give two separators. The empty last one
    // survives as the nothing after the second FF.
    EXPECT_EQ(to_cp1252(lines[header_line::remarks - 1]), QByteArray("prima nota\xFF"
                                                                     "seconda\xFF"));
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString()));
    EXPECT_EQ(g->remarks, QStringList({"prima nota", "seconda", ""}));
}

TEST(ReportFileLines, MultilineTextHasNoLineBreak) {
    // A line break becomes the bytes 01 and 03. The literal is split because a hex escape would
    // otherwise take the d of "due" as another digit.
    EXPECT_EQ(to_cp1252(encode_multiline("uno\r\ndue")), QByteArray("uno\x01\x03"
                                                                    "due"));
    EXPECT_EQ(decode_multiline(encode_multiline("uno\r\ndue\r\n")), "uno\r\ndue\r\n");
}

TEST(ReportFileLines, RealFormsIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale returns a pointer to storage that the next call may overwrite, so the name is
    // copied before the locale changes.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    // The sign has a place of its own, blank for positive numbers, followed by 14 decimals and a
    // four-digit exponent. The separator stays a point under a locale that uses a comma.
    EXPECT_EQ(real_long(19.5), " 1.95000000000000E+0001");
    EXPECT_EQ(real_long(-0.25), "-2.50000000000000E-0001");
    EXPECT_EQ(real_long(0), " 0.00000000000000E+0000");
    EXPECT_EQ(real_fixed(19.5, 4), "19.5000");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(real_fixed(-0.0001, 3), "0.000");
    EXPECT_EQ(real_fixed(-1.5, 3), "-1.500");
    EXPECT_DOUBLE_EQ(read_real(" 1.95000000000000E+0001"), 19.5);
    EXPECT_DOUBLE_EQ(read_real("1.5e2"), 150);
    std::setlocale(LC_NUMERIC, saved.c_str());
    // The reader refuses what a general parser might accept: names of special values, a decimal
    // comma, hexadecimal, a number too large for a double, and text without digits.
    for (const char* bad : {"nan", "inf", "1,5", "0x10", "1e400", "", "-"})
        EXPECT_THROW(read_real(QString::fromLatin1(bad)), Error) << bad;
}

TEST(ReportFileLines, FontLineAndBlock) {
    QFont font("DejaVu Sans", 12);
    font.setBold(true);
    font.setStrikeOut(true);
    // Colour, point size, style letters, family. The letters are filled with * to five places, so
    // B and S leave three stars, and the family name may contain blanks.
    EXPECT_EQ(write_font_line(font, 255), "255 12 BS***DejaVu Sans");
    QFont read_font;
    int colour = 0;
    // The unknown letter x is passed over, and so are the extra blank and star before the family
    // name.
    read_font_line("128 9 xIU** *Liberation Serif", {read_font, colour});
    EXPECT_EQ(colour, 128);
    EXPECT_EQ(read_font.pointSize(), 9);
    EXPECT_TRUE(read_font.italic());
    EXPECT_TRUE(read_font.underline());
    EXPECT_FALSE(read_font.bold());
    EXPECT_EQ(read_font.family(), "Liberation Serif");
    // An empty line leaves the font as it was.
    read_font_line("", {read_font, colour});
    EXPECT_EQ(read_font.family(), "Liberation Serif");
}

} // namespace
} // namespace morv::test
