/*
 * Checks how text is fitted into a given width: wrapping, font commands, shrinking, justifying and
 * trimming. The fixture measures with real font metrics and derives widths from sample text, so
 * the expected breaks do not depend on fixed pixel counts. Its lines() helper takes one line,
 * moves the text past it and repeats until nothing is left.
 */
#include "objects_fixture.h"

#include "objects/text_lines.h"

#include <QFontMetricsF>

namespace morv::test {
namespace {

// Measures on a 300 dpi canvas, as a printer would.
class TextLines : public ::testing::Test {
protected:
    QImage device = canvas(1, 1, 300);
    QFont font = fixed_font();
    // Built from font and device, so it must stay declared after both; members are initialised in
    // order of declaration.
    QFontMetricsF metrics{font, &device};
    // A width that holds exactly the head of a text, whatever the font's metrics.
    double width_of(const QString& head) { return metrics.horizontalAdvance(head) + 0.5; }
    // Every line the text gives when each is as wide as its head would be.
    QStringList lines(QString text, double width, bool multi_line = true) {
        QStringList result;
        // The limit of 100 rounds ends the test with a wrong result instead of hanging if a line
        // ever fails to shorten the text.
        for (int guard = 0; guard < 100 && !text.isEmpty(); ++guard) {
            const text_line line = take_line(text, metrics, width, multi_line);
            result << line.line;
            if (!multi_line || line.rest.isEmpty())
                break;
            text = advance_past(text, line.line);
        }
        return result;
    }
};

struct wrap_case {
    const char* text;
    const char* width_of; // the head that just fits
    QStringList expected;
};

TEST_F(TextLines, BreaksAtTheWidthBlanksAndPunctuation) {
    // With room for "uno due t", the word "tre" does not fit, so the line ends at the blank before
    // it and that blank is dropped. An opening bracket moves to the next line, while a colon or
    // exclamation mark stays on its own. "ABCDEFGHIJ" offers no break and is cut after four
    // letters.
    const wrap_case cases[] = {
        {"ABC (DEF)", "ABC (D", {"ABC", "(DEF)"}},
        {"uno due tre quattro", "uno due t", {"uno due", "tre", "quattro"}},
        {"Totale:123456", "Totale:12", {"Totale:", "123456"}},
        {"vedi[nota]", "vedi[no", {"vedi", "[nota]"}},
        {"ABCDEFGHIJ", "ABCD", {"ABCD", "EFGH", "IJ"}},
        {"corto", "corto e lungo", {"corto"}},
        {"riga uno\r\nriga due", "riga uno e più", {"riga uno", "riga due"}},
        {"a b\r\n\r\nc", "a b c d e", {"a b", "", "c"}},
        {"uno   due", "uno  d", {"uno", "due"}},
        {"fine! dopo", "fine! do", {"fine!", "dopo"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(QString::fromUtf8(c.text), width_of(QString::fromUtf8(c.width_of))),
                  c.expected)
            << c.text;
}

TEST_F(TextLines, ALineThatFitsIsNotWrappedAtAHardBreak) {
    const text_line line =
        take_line("Mario Rossi\r\nVia Roma", metrics, width_of("Mario Rossi X"), true);
    EXPECT_EQ(line.line, "Mario Rossi");
    EXPECT_TRUE(line.hard_break);
    EXPECT_FALSE(line.cut);
}

TEST_F(TextLines, WithoutMultiLineTheLineIsCutAtTheWidth) {
    EXPECT_EQ(lines("uno due tre", width_of("uno d"), false), QStringList({"uno d"}));
    EXPECT_EQ(lines("uno\r\ndue", width_of("uno due"), false), QStringList({"uno"}));
}

TEST_F(TextLines, EvenANarrowObjectTakesOneCharacterPerLine) {
    // One pixel holds no letter, yet each line must take at least one or the text would never get
    // shorter.
    EXPECT_EQ(lines("WMW", 1), QStringList({"W", "M", "W"}));
}

TEST_F(TextLines, FontCommandsSwitchStylesAtTheHead) {
    // In the string itself a command is two backslashes, a letter, and "<" for on or ">" for off.
    // Only commands at the head are consumed, so the one after "Totale " stays in the text.
    QString text = "\\\\B<\\\\I<Totale \\\\B>resto";
    QFont f = font;
    EXPECT_TRUE(apply_font_commands(text, f));
    EXPECT_EQ(text, "Totale \\\\B>resto");
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    QString off = "\\\\U<\\\\X<\\\\U>x";
    EXPECT_TRUE(apply_font_commands(off, f));
    EXPECT_FALSE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(off, "x");
    QString none = "\\\\Q<testo";
    EXPECT_FALSE(apply_font_commands(none, f));
    EXPECT_EQ(none, "\\\\Q<testo");
}

TEST_F(TextLines, ShrinkingStopsWhereTheTextFitsOrAtTheMinimum) {
    QFont big = fixed_font("DejaVu Sans", 20);
    const QString text = "Fattura numero 12345";
    for (int expected : {18, 14, 11}) {
        QFont f = big;
        f.setPointSize(expected);
        // The width fits the text at exactly the expected size, so the search from 20 down has to
        // stop there and not a step earlier or later.
        const double width = QFontMetricsF(f, &device).horizontalAdvance(text) + 0.5;
        EXPECT_EQ(shrink_font_size(text, big, device, width, 7), expected);
    }
    EXPECT_EQ(shrink_font_size(text, big, device, 10, 7), 7);
    EXPECT_EQ(shrink_font_size(text, big, device, 100000, 7), 20);
    // Already below the minimum: the size stays.
    EXPECT_EQ(shrink_font_size(text, fixed_font("DejaVu Sans", 6), device, 10, 7), 6);
}

TEST(Justify, GapsShareTheExtraWithoutAccumulatingRounding) {
    struct {
        int gaps, extra;
        std::vector<int> expected;
    } cases[] = {
        {3, 10, {3, 4, 3}},      {4, 10, {3, 2, 3, 2}}, {2, 1, {1, 0}},
        {5, 0, {0, 0, 0, 0, 0}}, {1, 7, {7}},           {0, 5, {}},
    };
    for (const auto& c : cases) {
        // Each gap is the difference between rounded running totals. For 3 gaps and 10 pixels the
        // totals 3.33, 6.67 and 10 round to 3, 7 and 10, giving 3, 4, 3.
        EXPECT_EQ(justify_gaps(c.gaps, c.extra), c.expected) << c.gaps << " " << c.extra;
        int sum = 0;
        for (int v : justify_gaps(c.gaps, c.extra))
            sum += v;
        EXPECT_EQ(sum, c.gaps ? c.extra : 0);
    }
    // Blanks stay with the word before them, and leading ones with the first word, so the segments
    // joined together give the text again.
    EXPECT_EQ(word_segments("uno  due tre"), QStringList({"uno  ", "due ", "tre"}));
    EXPECT_EQ(word_segments("  uno due"), QStringList({"  uno ", "due"}));
}

TEST(Trim, BlanksAndTabsOnly) {
    EXPECT_EQ(trim_blanks(" \tx y\t "), "x y");
    EXPECT_EQ(trim_trailing_blanks(" x \t"), " x");
    EXPECT_EQ(trim_blanks("\r\nx"), "\r\nx");
}

} // namespace
} // namespace morv::test
