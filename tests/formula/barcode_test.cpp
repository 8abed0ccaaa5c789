/*
 * Checks the texts that the formulas EAN13 and CODE39 produce for bar code fonts. EAN13 texts are
 * compared character by character with the code expected for each digit. CODE39 texts are compared
 * with fixed strings and also make a round trip: drawn in the Code 39 font, saved as PNG, read by
 * zbarimg and turned back from symbol pairs into the original text. The round trip needs the
 * installed font and the zbarimg program.
 */
#include "formula_fixture.h"

#include "formula/barcodes.h"
#include "testkit/fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace morv::test {
namespace {

// Real codes from products and from the GS1 and ISBN examples.
const char* const real_ean13_codes[] = {
    "4006381333931", "5901234123457", "9780306406157", "8001505005707", "9788804668237",
    "0012345678905", "3017620422003", "5000112637922", "8076809513753",
};

TEST_F(FormulaTest, Ean13TextsAndCheckDigits) {
    for (const char* code : real_ean13_codes) {
        const QString digits = QString::fromLatin1(code);
        // The formula gets the first twelve digits; the thirteenth of the real code is the check
        // digit it has to work out.
        const QString text = value("EAN13(" + digits.left(12) + ")", formula_type::text);
        // Stops here on a wrong length, since the lines below index up to position 12.
        ASSERT_EQ(text.size(), 13) << code;
        // The last character is the check digit in column 5: code 112 + digit.
        EXPECT_EQ(text[12].unicode() - 112, digits[12].digitValue()) << code;
        EXPECT_EQ(ean13_check_digit(digits.left(12)), digits[12].digitValue()) << code;
        // Data digits in the columns 3, 4, 0, 1, 0, 1, 1, 2, 2, 2, 2, 5.
        const int offsets[] = {33, 96, 48, 64, 48, 64, 64, 80, 80, 80, 80, 112};
        for (int p = 0; p < 12; ++p) {
            const int d = digits[p].digitValue();
            // In the first position 6 would give 39, the apostrophe; the character 32, a blank, is
            // expected instead. A leading 4 gives 37, "%".
            const int expected = offsets[p] == 33 && d == 6 ? 32 : offsets[p] + d;
            EXPECT_EQ(text[p].unicode(), expected) << code << " position " << p + 1;
        }
    }
    // 12 is padded to twelve digits; its check digit 3 is written as "s".
    const QString twelve = value("EAN13(12)", formula_type::text);
    EXPECT_EQ(twelve.size(), 13);
    EXPECT_TRUE(twelve.endsWith('s'));
    // The digits are 000000000012. The check digit weighs them 1 and 3 in turn: 1 + 3 × 2 = 7, and
    // 3 is missing to 10. The last three characters are 80 + 1 "Q", 112 + 2 "r" and 112 + 3 "s".
    EXPECT_EQ(twelve, "!`0@0@@PPPQrs");
}

TEST_F(FormulaTest, Ean13RefusesMoreThanTwelveDigits) {
    EXPECT_THROW(eval("EAN13(1234567890123)", formula_type::text), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Numero troppo grande per il codice a barre EAN13");
    EXPECT_EQ(script().shown()[0].caption, "1234567890123");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    // A negative number, here -5, is refused as well.
    EXPECT_THROW(eval("EAN13(0-5)", formula_type::text), Abandon);
}

TEST_F(FormulaTest, Code39Texts) {
    // The asterisks are the start and stop symbols. A small letter becomes "+" and its capital,
    // and a blank is written as "_".
    EXPECT_EQ(value("CODE39(\"a1\")"), "*+A1*");
    EXPECT_EQ(value("CODE39(\" \")"), "*_*");
    EXPECT_EQ(value("CODE39(\"AB-12.\")"), "*AB-12.*");
    EXPECT_EQ(code39_text(QStringLiteral("$%/+!:@_~")), "*/D/E/O/K/A/Z%V%O%S*");
    EXPECT_EQ(code39_text(QString(QChar(0)) + QChar(1) + QChar(27) + QChar(127)), "*%U$A%A%T*");
    // Characters above 127 are reduced modulo 128: 0xE9 is 233, which gives 105, the letter "i".
    EXPECT_EQ(code39_text(QString(QChar(0xE9))), code39_text(QString(QChar(0xE9 % 128))));
}

// Draws a text in the bar code font on a white image with quiet zones; returns the PNG.
QString render_barcode(const QString& text, const QString& family, const QString& dir, int n) {
    QFont font(family);
    font.setPixelSize(120);
    // Otherwise Qt could fetch a character missing from this font out of another one, and the
    // image would hold a letter among the bars.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    // The 160 extra pixels are 80 on each side; the text starts at 80 to match.
    QImage image(metrics.horizontalAdvance(text) + 160, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(80, 150, text);
    painter.end();
    const QString file = dir + QStringLiteral("/code%1.png").arg(n);
    image.save(file);
    return file;
}

// What a scanner in full-ASCII mode reads from the plain Code 39 symbols zbarimg reports.
QString full_ascii(const QString& symbols) {
    // Each table is indexed by the letter after the prefix: "/A" to "/L", then "%F" to "%J", "%K"
    // to "%O" and "%P" to "%S".
    static const QString slash = QStringLiteral("!\"#$%&'()*+,");
    static const QString percent_low = QStringLiteral(";<=>?");
    static const QString percent_high = QStringLiteral("[\\]^_");
    static const QString percent_brace = QStringLiteral("{|}~");
    QString out;
    for (qsizetype i = 0; i < symbols.size(); ++i) {
        const QChar c = symbols[i];
        // After the last symbol this is the null character, which matches no pair, so a prefix at
        // the end stands for itself.
        const QChar next = i + 1 < symbols.size() ? symbols[i + 1] : QChar();
        const int k = next.unicode() - 'A';
        if (c == '+' && k >= 0 && k < 26) {
            out += QChar('a' + k);
        } else if (c == '$' && k >= 0 && k < 26) {
            out += QChar(1 + k);
        } else if (c == '/' && k >= 0 && k < 12) {
            out += slash[k];
        } else if (c == '/' && next == 'O') {
            out += '/';
        } else if (c == '/' && next == 'Z') {
            out += ':';
        } else if (c == '%' && k >= 0 && k < 5) {
            out += QChar(27 + k);
        } else if (c == '%' && k >= 5 && k < 10) {
            out += percent_low[k - 5];
        } else if (c == '%' && k >= 10 && k < 15) {
            out += percent_high[k - 10];
        } else if (c == '%' && k >= 15 && k < 19) {
            out += percent_brace[k - 15];
        } else if (c == '%' && next == 'U') {
            out += QChar(0);
        } else if (c == '%' && next == 'V') {
            out += '@';
        } else if (c == '%' && next == 'W') {
            out += '`';
        } else if (c == '%' && next == 'T') {
            out += QChar(127);
        } else {
            out += c;
            // A plain symbol uses up one position; the pairs skip their second symbol below. So
            // "+A1" gives "a1".
            continue;
        }
        ++i;
    }
    return out;
}

QString decode(const QString& png) {
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", "--nodbus", png});
    zbar.waitForFinished(60000);
    // zbarimg ends its output with a newline, which trimmed() removes. If the program cannot
    // start, the result is empty and the comparison fails.
    return full_ascii(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed());
}

TEST_F(FormulaTest, Code39DecodesToItsInput) {
    const QString font_file = barcode_font_file();
    ASSERT_FALSE(font_file.isEmpty())
        << "the Code 39 font is missing: run scripts/install.sh (it fetches "
           "@fontsource/libre-barcode-39 into "
        << installed_fonts_dir().toStdString() << ")";
    const int id = QFontDatabase::addApplicationFont(font_file);
    ASSERT_GE(id, 0) << "Qt cannot load " << font_file.toStdString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    ASSERT_FALSE(families.isEmpty());
    QFont probe(families.first());
    probe.setStyleStrategy(QFont::NoFontMerging);
    // Qt quietly substitutes another font when a family is not available, and the decoding would
    // then fail for no visible reason.
    ASSERT_TRUE(QFontInfo(probe).exactMatch()) << families.first().toStdString();

    // Blanks stay out: this font draws the blank itself, not the "_" the encoding writes
    // for it (fonts that draw "_" as the blank symbol read them back).
    const QString dir = temp_dir();
    // The inputs mix plain symbols with pairs: "C:/{~}" is encoded as "C/Z/O%P%S%R" between the
    // asterisks.
    const QStringList inputs = {"ABC123", "MORVANE-5.71", "a1",       "Vite_M6-30",
                                "x+y=z",  "50%",          "[a@b.it]", "C:/{~}"};
    int n = 0;
    for (const QString& input : inputs) {
        // Passing the input through a variable avoids quoting it inside the formula. The number
        // keeps variables and image files apart.
        variable(QStringLiteral("codice%1").arg(n), input);
        const QString bars = value(QStringLiteral("CODE39(codice%1)").arg(n), formula_type::text);
        EXPECT_EQ(decode(render_barcode(bars, families.first(), dir, n)), input)
            << bars.toStdString();
        ++n;
    }
}

} // namespace
} // namespace morv::test
