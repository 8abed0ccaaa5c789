// Outputs besides the printer: the text-only page buffer and image files of pages.

#include "composition_fixture.h"

#include "print/page_outputs.h"
#include "print/text_page.h"

#include <QFile>
#include <QImageReader>

#include <unistd.h>

namespace morv::test {
namespace {

TEST(PaginationTextPage, TextOverwritesItsLineFromTheColumnAndLengthensIt) {
    QStringList flushed;
    // The page is 10 columns wide and 3 lines high. Closing it hands the lines to the callback,
    // which copies them out for the checks.
    text_page page(10, 3, QFont(),
                   [&](const QStringList& lines, const QFont&) { flushed = lines; });
    page.start_page();
    // Rows and columns count from 1, so column 3 leaves two blanks: "  abc     ". The X written
    // later at column 4 replaces only the b and gives "  aXc     ".
    page.write(1, 3, QStringLiteral("abc"));
    // Eleven characters from column 8 end at column 18, beyond the width of 10. The line grows and
    // the text is not cut.
    page.write(2, 8, QStringLiteral("lungo testo"));
    page.write(1, 4, QStringLiteral("X"));
    page.close();
    ASSERT_EQ(flushed.size(), 3);
    EXPECT_EQ(flushed[0], QStringLiteral("  aXc     "));
    EXPECT_EQ(flushed[1], QStringLiteral("       lungo testo"));
    // A line never written to still comes out, filled with blanks to the full width.
    EXPECT_EQ(flushed[2], QString(10, QLatin1Char(' ')));
}

TEST(PaginationTextPage, RowsAndColumnsOutsideThePageAreRefused) {
    text_page page(10, 3, QFont(), nullptr);
    page.start_page();
    // FAIL is reached only if write returns without throwing. It leaves the test at once, so the
    // second case then does not run.
    try {
        page.write(4, 1, QStringLiteral("x"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Indice riga <4> fuori misura"));
    }
    try {
        // Column 0 is already out of range because counting starts at 1, and it gets the message
        // for negative columns.
        page.write(1, 0, QStringLiteral("x"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Indice colonna negativo"));
    }
}

// Only the file name is put in lower case: the folder "/Out" keeps its capital. The page number in
// a range has at least two digits.
TEST(PaginationImageNames, OnePageKeepsTheNameARangeNumbersThePages) {
    EXPECT_EQ(page_image_file_name(QStringLiteral("/Out/Report.JPG"), 1, 1),
              QStringLiteral("/Out/report.jpg"));
    EXPECT_EQ(page_image_file_name(QStringLiteral("/Out/Report.JPG"), 2, 3),
              QStringLiteral("/Out/report_P02.jpg"));
}

class PaginationImages : public CompositionTest {};

TEST_F(PaginationImages, ARangeOfPagesBecomesNumberedImageFiles) {
    add_section(1, 0, 20, 20);
    text(2, QStringLiteral("RIGA"), 0.1);
    rows.push_back({1, {}});
    // Each of these three records fills a page of its own, and its text differs from page to page.
    for (int i = 1; i <= 3; ++i)
        rows.push_back({2, {{QStringLiteral("RIGA"), QStringLiteral("pagina %1").arg(i)}}});
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 3);
    const QString dir = temp_dir();
    ASSERT_TRUE(run->save_images(1, 3, dir + QStringLiteral("/Report.JPG"), 50, false, QString()));
    // The files are looked up under the lower-case name although the name asked for was
    // "Report.JPG". Loading them shows that they hold real images.
    for (int i = 1; i <= 3; ++i) {
        const QImage image(dir + QStringLiteral("/report_P0%1.jpg").arg(i));
        EXPECT_FALSE(image.isNull()) << i;
    }
    EXPECT_TRUE(script().texts().last().startsWith(QStringLiteral("Report salvato su\r\n")));
}

TEST_F(PaginationImages, AnImageReplacesAnOldFileAndNeverWritesIntoIt) {
    add_section(1, 0, 20, 20);
    text(2, QStringLiteral("RIGA"), 0.1);
    rows.push_back({1, {}});
    rows.push_back({2, {{QStringLiteral("RIGA"), QStringLiteral("pagina")}}});
    ASSERT_TRUE(paginate());
    const QString dir = temp_dir();
    {
        // The old file needs the lower-case name, since that is the name the image is saved under.
        // The block closes the file, so its bytes are on disk before it is linked.
        QFile old(dir + QStringLiteral("/report.bmp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
    }
    // A second name of the old file shows whether its bytes were overwritten in place.
    ASSERT_EQ(::link(QFile::encodeName(dir + QStringLiteral("/report.bmp")).constData(),
                     QFile::encodeName(dir + QStringLiteral("/copia.bmp")).constData()),
              0);
    ASSERT_TRUE(run->save_images(1, 1, dir + QStringLiteral("/Report.BMP"), 50, false, QString()));
    // The old bytes are plain text and no bitmap, so a recognised format means the name now leads
    // to the new image.
    EXPECT_EQ(QImageReader(dir + QStringLiteral("/report.bmp")).format(), "bmp");
    // The second name still leads to the old file. Had the image been written into that file,
    // "vecchio" would be gone from here too.
    QFile kept(dir + QStringLiteral("/copia.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "vecchio");
}

} // namespace
} // namespace morv::test
