/*
 * Checks how report objects are turned into lines of a report file and read back. A test usually
 * makes an object through the fixture, writes it as a list of lines, checks chosen lines by index
 * and reads the list into a new object. To stand for an older or damaged file, it edits or
 * shortens the list and may pass a lower version to the reader. Dialogs raised while reading are
 * collected by script(), so a failing read is judged by both its exception and its messages.
 */
#include "object_records_testing.h"

#include "model/report_file/report_file_picture.h"

namespace morv::test {
namespace {

// Text record lines (0 is the type name).
namespace text_line {
// These are positions in the list that record_lines returns, so a line inserted into the record
// shifts the ones after it. The print_if text has no name here and is reached as common_flags + 1.
inline constexpr int geometry = 2;
inline constexpr int flags = 6;
inline constexpr int numbers = 7;
inline constexpr int common_flags = 12;
inline constexpr int question = 20;
inline constexpr int spacing = 21;
inline constexpr int end_before_529 = 20;
} // namespace text_line

TEST_F(ObjectRecordsTest, TextRecordOfTheTotal) {
    // 254 pixels per inch: one centimetre is exactly 100 design pixels.
    misure().set_screen_density(254, 254, 1);
    label_obj& t = make_text(kind::variabile, "Totale");
    t.auto_size = false;
    // At 100 pixels to the centimetre, left 150, top 25 and width 300 are written as 1.500, 0.250
    // and 3.000. The height of 20 does not appear on a text's geometry line.
    t.set_bounds(150, 25, 300, 20);
    t.number_format = 2;
    t.value_type = value_types::number;
    t.rounding_mode = 2;
    t.rounding_position = -2;
    const QStringList lines = record_lines(t);
    ASSERT_EQ(lines.size(), 43);
    EXPECT_EQ(lines[0], "VARIABILE");
    EXPECT_EQ(lines[1], "Totale");
    EXPECT_EQ(lines[text_line::geometry], "1.500 0.250 3.000");
    EXPECT_TRUE(lines[text_line::flags].contains('c'));
    EXPECT_EQ(lines[text_line::numbers], "0 2 -2 0 0");
    EXPECT_EQ(lines[text_line::spacing], " 0.00000000000000E+0000");
    // Fields without a value still take up a line, because the record is addressed by position: 43
    // lines less the first 29 leaves 14 empty ones.
    EXPECT_EQ(lines.mid(29), QStringList(14, QString()));
}

TEST_F(ObjectRecordsTest, TwoLineQuestionIsOneLine) {
    label_obj& t = make_text(kind::variabile, "domanda");
    t.question_text = "Quale anno?\r\nScrivi quattro cifre";
    const QStringList lines = record_lines(t);
    // A record is split at line ends, so a CR LF inside the question would push the later fields
    // down by one line. The writer puts the bytes 1 and 3 in its place, and the reader turns them
    // back into CR LF.
    EXPECT_EQ(to_cp1252(lines[text_line::question]),
              QByteArray("Quale anno?\x01\x03Scrivi quattro cifre"));
    const auto read = read_record(lines);
    EXPECT_EQ(read->label().question_text, t.question_text);
}

TEST_F(ObjectRecordsTest, FlagLettersRoundTrip) {
    label_obj& t = make_text(kind::formula, "f");
    t.font.setBold(true);
    t.font.setItalic(true);
    t.font.setUnderline(true);
    t.font.setStrikeOut(true);
    t.auto_size = true;
    t.skip_zero = true;
    t.number_format = 3;
    t.currency_symbol_shown = true;
    t.symbol_before = true;
    t.currency_symbol = "EUR";
    t.centred = true;
    t.font_commands = true;
    t.multi_line = true;
    t.shrink_to_fit = true;
    t.min_font_size = 9;
    t.move_up_when_empty = true;
    t.runtime_question = true;
    t.question_mode = 3;
    t.select_all_answers = true;
    t.suggestions_by_sql = true;
    t.variable_kind = variable_kinds::sql_preprocessed;
    t.set_visibility_rule(5);
    t.alignment = text_alignment::right;
    t.justified = true;
    t.text_case = text_cases::lower;
    t.running_total = true;
    t.currency_rounding = 2;
    t.currency_min_decimals = 3;
    t.short_symbol = true;
    t.blank_allowed = true;
    t.answer_must_be_suggested = true;
    t.assign_example_at_runtime = true;
    t.parameter_is_sql = true;
    t.log_sql = false;
    // Some flags carry a value behind their letter: the currency symbol stands between two tildes,
    // and the minimum font size 9 is followed by a blank that separates it from the next letter.
    const QString flags = write_text_flags(t);
    EXPECT_EQ(flags, "BIUSADdfg~EUR~CwMRG9 KQx3!yz8ZTNhr2s3tijkle");
    label_obj r(kind::formula, 1);
    read_text_flags(flags, r, 571);
    // Writing the read object again compares the whole set of attributes at once. The direct
    // checks below cover what this cannot show, namely that a value landed in the intended field.
    EXPECT_EQ(write_text_flags(r), flags);
    EXPECT_EQ(r.visibility_rule, 5);
    EXPECT_EQ(r.min_font_size, 9);
    EXPECT_EQ(r.currency_symbol, "EUR");
}

TEST_F(ObjectRecordsTest, FlagReadingRulesOfOldFiles) {
    // Each entry gives a flag string, the file version it is read as, and the fields expected from
    // it. The same "Fc" yields format 0 in version 513 and 2 in 514, so the version has to reach
    // the flag reader. In the last entry "L" turns push_down off, and the hex escape ends before
    // "q", which is not a hex digit.
    const struct {
        const char* flags;
        int version;
        int number_format;
        int question_mode;
        bool push_down;
    } cases[] = {
        {"FPc", 513, 2, 0, true},                            // before 514 "P" means format 2
        {"Fc", 513, 0, 0, true},                             // ... and its absence 0
        {"Fc", 514, 2, 0, true},   {"FQx", 554, 0, 1, true}, // before 555 "x" alone is mode 1
        {"FQx2", 555, 0, 2, true}, {"FL\"$uv\xA3q", 571, 0, 0, false},
    };
    for (const auto& c : cases) {
        label_obj r(kind::variabile, 1);
        read_text_flags(QString::fromLatin1(c.flags), r, c.version);
        EXPECT_EQ(r.number_format, c.number_format) << c.flags << " " << c.version;
        EXPECT_EQ(r.question_mode, c.question_mode) << c.flags << " " << c.version;
        EXPECT_EQ(r.common.push_down, c.push_down) << c.flags;
    }
    // Silver text of rule 1 in files before 270 was black.
    label_obj old(kind::testo, 1);
    // Starts from a colour that is neither black nor silver, so both checks below can only pass if
    // reading the flags changed the object.
    old.font_colour = 255;
    read_text_flags("FH", old, 269);
    EXPECT_EQ(old.font_colour, colour_black);
    EXPECT_EQ(old.shown_font_colour, colour_silver);
}

TEST_F(ObjectRecordsTest, UnknownTextFlagFailsUnlessShiftIsHeld) {
    label_obj& t = make_text(kind::testo, "t");
    QStringList lines = record_lines(t);
    // The extra character goes onto an otherwise valid line, so the failure can come from nothing
    // else.
    lines[text_line::flags] += "%";
    EXPECT_THROW(read_record(lines), Error);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(script().shown()[0].text,
              "Errore durante la lettura del file\r\n\r\nAttributo errato in lettura file");

    // The dialog of the failed read is still in the list and would spoil the check for an empty
    // list below.
    script().clear_shown();
    script().hold_keys({.shift = true});
    EXPECT_EQ(read_record(lines)->caption, "t");
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(ObjectRecordsTest, RecordsOfVersionsBefore529And549) {
    label_obj& t = make_text(kind::variabile, "v");
    t.question_text = "domanda";
    t.line_spacing = 0.5;
    t.answer_format = "##";
    t.question_title = "Titolo";
    // The record is written once in the current layout; older files are imitated by cutting lines
    // off its end and lowering the version.
    const QStringList lines = record_lines(t);
    // Before 529 the record ends with the common attributes.
    auto r = read_record(lines.mid(0, text_line::end_before_529), 528);
    EXPECT_TRUE(r->label().question_text.isEmpty());
    // 529: question lines without line spacing (skipped) and without answer format.
    r = read_record(lines.mid(0, 27), 529);
    EXPECT_EQ(r->label().question_text, "domanda");
    // The line holds 0.5 in both reads of these 27 lines (0 to 26), but version 529 passes over it
    // and leaves 0, while 530 takes the value.
    EXPECT_EQ(r->label().line_spacing, 0);
    EXPECT_TRUE(r->label().answer_format.isEmpty());
    r = read_record(lines.mid(0, 27), 530);
    EXPECT_DOUBLE_EQ(r->label().line_spacing, 0.5);
    r = read_record(lines, 549);
    EXPECT_EQ(r->label().answer_format, "##");
    EXPECT_EQ(r->label().question_title, "Titolo");
}

TEST_F(ObjectRecordsTest, Version256StoresPixels) {
    label_obj& t = make_text(kind::testo, "px");
    t.auto_size = false;
    QStringList lines = record_lines(t);
    // Read as version 256 these are pixels rounded to the nearest whole number, 10.4 to 10 and
    // 20.6 to 21. Taken as centimetres, 10.4 would give a left edge of about 393 at 96 pixels per
    // inch.
    lines[text_line::geometry] = "10.4 20.6 100";
    const auto r = read_record(lines, 256);
    EXPECT_EQ(r->left(), 10);
    EXPECT_EQ(r->top(), 21);
    EXPECT_EQ(r->width(), 100);
}

TEST_F(ObjectRecordsTest, ReferenceLine) {
    reference_obj r;
    r.height_ref = "alto";
    r.position_ref = "posizione";
    // Height, width and position are written in this order, each after " / ". The empty width
    // keeps its place, which leaves two blanks between the second and third slash.
    const QString line = write_reference_line(r);
    EXPECT_EQ(line, " / alto /  / posizione");
    reference_obj back;
    read_reference_line(line, back);
    EXPECT_EQ(back.height_ref, "alto");
    EXPECT_EQ(back.width_ref, "");
    EXPECT_EQ(back.position_ref, "posizione");
    // Filled beforehand so that reading an empty line has to clear it; a reader that only stored
    // the names it found would leave "x" behind.
    back.width_ref = "x";
    read_reference_line("", back);
    EXPECT_TRUE(back.width_ref.isEmpty());
    read_reference_line(write_reference_line({}), back);
    EXPECT_TRUE(back.height_ref.isEmpty() && back.width_ref.isEmpty() &&
                back.position_ref.isEmpty());
}

TEST_F(ObjectRecordsTest, CommonAttributes) {
    label_obj& t = make_text(kind::testo, "t");
    t.common.fixed_position = true;
    t.set_anchored_bottom(true);
    t.common.push_down = false;
    t.common.print_if = "A > 1";
    QStringList lines = record_lines(t);
    EXPECT_EQ(lines[text_line::common_flags], "ABL");
    EXPECT_EQ(lines[text_line::common_flags + 1], "A > 1");
    // Bottom-anchoring holds only in section 1.
    auto r = read_record(lines, 571, 2);
    EXPECT_TRUE(r->common.fixed_position);
    EXPECT_FALSE(r->anchored_bottom);
    EXPECT_FALSE(r->common.push_down);
    EXPECT_EQ(r->common.print_if, "A > 1");
    // The same lines read for section 1 keep the anchoring, so it is dropped by the reader
    // according to the section and not by the writer.
    r = read_record(lines, 571, 1);
    EXPECT_TRUE(r->anchored_bottom);

    lines[text_line::common_flags] = "AQ";
    EXPECT_THROW(read_record(lines), Error);
    // The failure is reported twice, first by the reader of the common attributes and then by the
    // reader of the whole record. The number 81 in the first message is the character code of "Q".
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].text,
              "Errore durante la lettura degli attributi comuni (cl_common_attributes)"
              "\r\n\r\nAttributo errato:\r\n>Q< #81");
    EXPECT_TRUE(script().shown()[1].text.startsWith("Errore durante la lettura del file\r\n\r\n"));
}

TEST_F(ObjectRecordsTest, FrameRecord) {
    graphic_obj& f = make(kind::rettangolo).graphic();
    f.caption = "RECT_01";
    f.set_bounds(10, 20, 90, 50);
    f.line_colour = 255;
    f.thickness = 3;
    f.background_colour = 0x00FF00;
    f.set_visibility_rule(3);
    const QStringList lines = record_lines(f);
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines[0], "RETTANGOLO");
    EXPECT_EQ(lines[3], "RECT_01");
    EXPECT_EQ(lines[4], "255 3");
    EXPECT_EQ(lines[5], "3");
    // Colours are written as decimal numbers: 0x00FF00 is 255 * 256 = 65280.
    EXPECT_EQ(lines[14], "65280");
    const auto r = read_record(lines);
    // Pixels survive the trip through centimetres because one pixel at 96 per inch is about 0.0265
    // cm, far more than the third decimal: 90 pixels are 2.381 cm, which rounds back to 90.
    EXPECT_EQ(r->geometry, f.geometry);
    EXPECT_EQ(r->graphic().background_colour, 0x00FF00u);
    EXPECT_EQ(r->visibility_rule, 3);

    // Version 514: the rule line is there but reads as 0; no background line yet.
    const auto old = read_record(lines.mid(0, 14), 514);
    EXPECT_EQ(old->visibility_rule, 0);
    EXPECT_EQ(old->graphic().background_colour, colour_white);
    EXPECT_EQ(old->graphic().thickness, 3);
}

TEST_F(ObjectRecordsTest, FrameExtentsOfOnePixelAndNothing) {
    graphic_obj& f = make(kind::linea).graphic();
    QStringList lines = record_lines(f);
    // At 96 pixels per inch 0.026 cm is one pixel: an old way of saying "no extent".
    lines[1] = "0.100 0.100 0.026 2.000";
    auto r = read_record(lines);
    // 0.026 * 96 / 2.54 is about 0.98, so the width rounds to one pixel and is then taken as 0.
    // The height keeps its 2 cm because only one of the two extents is missing.
    EXPECT_EQ(r->width(), 0);
    EXPECT_EQ(r->height(), cm_to_screen_y(2.0));
    // Now both extents count as nothing, 0.000 directly and 0.026 as one pixel. Such an object
    // would have no size at all, so the reader gives it half a centimetre each way.
    lines[1] = "0.100 0.100 0.000 0.026";
    r = read_record(lines);
    EXPECT_EQ(r->width(), cm_to_screen_x(0.5));
    EXPECT_EQ(r->height(), cm_to_screen_y(0.5));
    // An empty pen line keeps the new object's colour and thickness.
    lines[4] = "";
    r = read_record(lines);
    EXPECT_EQ(r->graphic().thickness, 1);
}

TEST_F(ObjectRecordsTest, TypeNameIsReadUpperCased) {
    graphic_obj& f = make(kind::linea).graphic();
    QStringList lines = record_lines(f);
    lines[0] = "linea";
    EXPECT_EQ(read_record(lines)->kind_code(), kind::linea);
    lines[0] = "CERCHIO";
    // Only the exception tells of this failure, unlike a wrong flag, which also raises a dialog.
    EXPECT_THROW(read_record(lines), Error);
    // A name outside the table has no message of its own.
    EXPECT_TRUE(script().shown().empty());
}

} // namespace
} // namespace morv::test
