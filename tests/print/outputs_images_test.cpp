// Physical pages as image files: the zoom of the image percentage, BMP or JPEG by the
// file's name, the report's JPEG quality, and the same drawing as the printer's PDF.

#include "composition_fixture.h"

#include "print/outputs/page_image.h"

#include "model/device_scale.h"

#include <QFile>
#include <QImage>

#include <cmath>

namespace morv::test {
namespace {

// What ImageMagick's identify says of a file: "format width height quality".
QString identify(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("identify"),
            {QStringLiteral("-format"), QStringLiteral("%m %w %h %Q"), file});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The top left corner of the dark pixels' bounding box.
QPoint ink_corner(const QImage& grey) {
    QPoint corner(grey.width(), grey.height());
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            if (grey.pixelColor(x, y).value() < 128)
                corner = QPoint(std::min(corner.x(), x), std::min(corner.y(), y));
    return corner;
}

class OutputsImages : public CompositionTest {
protected:
    // One page with a framed text, 12 x 6 cm.
    void one_page() {
        page().page_width = 12;
        page().section(1)->height = 6;
        page().section(1)->group_height = 6;
        add_section(1, 0, 6, 6);
        label_obj& t = text(2, QStringLiteral("RIGA"), 1, 1.2, 1, 10);
        t.font.setPointSize(20);
        rows.push_back({1, {}});
        rows.push_back({2, {{QStringLiteral("RIGA"), QStringLiteral("Fattura 2026/17")}}});
        ASSERT_TRUE(paginate());
    }
};

TEST_F(OutputsImages, ThePercentageGivesThePixelsAndTheNameTheFormat) {
    one_page();
    g->jpeg_compression_quality = 63;
    struct Case {
        const char* name;
        int percent;
        const char* format;
        const char* quality;
    } cases[] = {{"a.jpg", 50, "JPEG", "63"},    {"b.jpg", 100, "JPEG", "63"},
                 {"c.JPEG", 200, "JPEG", "63"},  {"d.BMP", 100, "BMP3", nullptr},
                 {"e.bmp", 50, "BMP3", nullptr}, {"f.png", 100, "JPEG", "63"}};
    for (const Case& c : cases) {
        const QString file = temp_dir() + QLatin1Char('/') + QLatin1String(c.name);
        ASSERT_TRUE(save_page_image(*run, 1, file, c.percent, g->jpeg_compression_quality))
            << c.name;
        const device_scale at{72.0 * c.percent / 100, 72.0 * c.percent / 100};
        const QString expected =
            QStringLiteral("%1 %2 %3").arg(QLatin1String(c.format)).arg(at.x(12)).arg(at.y(6));
        QString seen = identify(file);
        if (!c.quality) // a bitmap has no quality of its own
            seen = seen.section(QLatin1Char(' '), 0, 2);
        EXPECT_EQ(seen,
                  c.quality ? expected + QLatin1Char(' ') + QLatin1String(c.quality) : expected)
            << c.name;
    }
    // 100 % is 72 pixels per inch whatever the screen's density; the zoom is 1 again.
    misure().set_screen_density(120, 120, 1);
    const QImage at_120 = page_image(*run, 1, 100);
    EXPECT_EQ(at_120.width(), device_scale({72, 72}).x(12));
    EXPECT_EQ(misure().zoom, 1);
    EXPECT_EQ(page_image(*run, 1, 0).width(), device_scale({120, 120}).x(12));
}

TEST_F(OutputsImages, AnImageEqualsThePrintersPdfPageAtTheSameResolution) {
    one_page();
    const QImage image = page_image(*run, 1, 200); // 144 pixels per inch
    const QString pdf = printed_pdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString prefix = temp_dir() + QStringLiteral("/pdf");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, prefix});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage paper(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(paper.isNull());
    // The paper holds the logical page at the printer's printable origin: the two are
    // compared with their inks' corners at the same place.
    const QImage a = image.convertToFormat(QImage::Format_Grayscale8);
    const QImage whole = paper.convertToFormat(QImage::Format_Grayscale8);
    const QPoint from = ink_corner(whole) - ink_corner(a);
    ASSERT_GE(from.x(), 0);
    ASSERT_GE(from.y(), 0);
    const QImage b = whole.copy(QRect(from, a.size()));
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    int ink = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int pa = a.pixelColor(x, y).value(), pb = b.pixelColor(x, y).value();
            difference += std::abs(pa - pb);
            ink += pa < 128;
        }
    if (qEnvironmentVariableIsSet("MORVANE_KEEP_IMAGES")) {
        a.save(qEnvironmentVariable("MORVANE_KEEP_IMAGES") + QStringLiteral("/image.png"));
        b.save(qEnvironmentVariable("MORVANE_KEEP_IMAGES") + QStringLiteral("/paper.png"));
    }
    EXPECT_GT(ink, 500); // the text is there
    EXPECT_LT(difference / (a.width() * a.height()), 2.0) << "mean grey difference";
}

TEST_F(OutputsImages, AFailedPageStopsTheLoopAndSaysWhichFile) {
    one_page();
    const QString file = temp_dir() + QStringLiteral("/manca/report.jpg");
    EXPECT_FALSE(run->save_images(1, 1, file, 100, false, QString()));
    const QStringList texts = script().texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[texts.size() - 2].startsWith(QStringLiteral("Errore durante il salvataggio "
                                                                  "di\r\n") +
                                                   file))
        << texts[texts.size() - 2];
    EXPECT_EQ(texts.last(), QStringLiteral("Operazione interrotta"));
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
} // namespace morv::test
