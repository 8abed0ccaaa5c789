// The demo invoice report printed end to end: real database, real formulas, the built-in
// PDF printer; its first page kept as a golden image.

#include "pagination_demo_fixture.h"

#include "print/print_run.h"
#include "print/start_printing.h"

namespace morv::test {
namespace {

// The path lies in the source tree, so a golden image written in update mode lands beside the
// tests and not in a temporary folder.
QString golden_file(const QString& name) {
    return source_dir() + QStringLiteral("/tests/print/golden/") + name + QStringLiteral(".png");
}

// Share of pixels whose channels differ by more than 48 (anti-aliasing varies).
double differing_share(const QImage& golden, const QImage& rendered) {
    // Both images are brought to one format first, so that a difference in how they were stored
    // does not count as a difference in colour.
    const QImage a = golden.convertToFormat(QImage::Format_RGB32);
    const QImage b = rendered.convertToFormat(QImage::Format_RGB32);
    long long different = 0;
    // The bounds come from the first image alone. The caller must make sure that both have the
    // same size and are not empty, since the share is divided by the pixel count.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The largest channel difference decides. Red 250 against 200 with equal green and
            // blue gives 50, which is above 48, so the pixel counts once.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            different += d > 48 ? 1 : 0;
        }
    return double(different) / (double(a.width()) * a.height());
}

class DemoPrint : public DemoTest {};

TEST_F(DemoPrint, TheDemoPrintsItsInvoicesWithTotalsPageNumbersAndWords) {
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    const auto& doc = Printer().last_document();
    ASSERT_TRUE(doc.has_value());
    const QStringList pages = pdf_pages_text(doc->output_file);
    // Three pages are the least that give a first, a middle and a last page, which the checks on
    // page numbers and on the closing line need.
    ASSERT_GE(pages.size(), 3);
    const int count = int(pages.size());
    // The total printed on each page must equal the real page count, so even page 1 has to know
    // how many pages follow: "Pagina 1 di 3" in a document of three.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Pagina %1 di %2").arg(i + 1).arg(count)))
            << pages[i].toStdString();
    const QString all = pages.join(QString());
    // The number must be followed by white space and "del", so invoice 1 is not found by mistake
    // inside "Fattura N. 12 del".
    for (int n = 1; n <= invoices; ++n)
        EXPECT_TRUE(
            all.contains(QRegularExpression(QStringLiteral("Fattura N\\.\\s+%1\\s+del").arg(n))))
            << n;
    // An exact count also catches a total printed twice, for example when an invoice runs over two
    // pages.
    EXPECT_EQ(all.count(QStringLiteral("Totale fattura")), invoices);
    EXPECT_TRUE(all.contains(QStringLiteral("IVA 22%")));
    // Only the last page closes the list.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Fine dell'elenco fatture")));
    EXPECT_FALSE(pages.front().contains(QStringLiteral("Fine dell'elenco fatture")));
    EXPECT_TRUE(script().texts().isEmpty())
        << script().texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(DemoPrint, TheFirstDemoPageMatchesItsGoldenImage) {
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    const QImage rendered = pdf_page_image(Printer().last_document()->output_file, 1, 50);
    // A failed run of pdftoppm leaves no readable file and shows up here as a null image.
    ASSERT_FALSE(rendered.isNull());
    const QString path = golden_file(QStringLiteral("demo_page1"));
    // In update mode the new image replaces the golden one and the test ends without comparing
    // anything, so a pass then says nothing about the page.
    if (qEnvironmentVariable("MORVANE_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(rendered.save(path, "PNG"));
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    // differing_share reads both images at the same coordinates, so the sizes must agree before it
    // is called.
    ASSERT_EQ(golden.size(), rendered.size());
    const double share = differing_share(golden, rendered);
    // The rendered page is kept only on failure, to be looked at beside the golden one. On an
    // image of 400 by 600 pixels the limit of 0.01 allows 2400 differing pixels.
    if (share > 0.01)
        rendered.save(QDir::tempPath() + QStringLiteral("/demo_page1-rendered.png"));
    EXPECT_LE(share, 0.01);
}

TEST_F(DemoPrint, AMissingDatabaseColumnStopsThePrintNamingIt) {
    // The object stays as the demo report built it except for its column, so the failure can only
    // come from the name "provincia", which the query does not deliver.
    objs_type* o = objects_manager().find_by_name_in(page(), QStringLiteral("CITY"), any_kind);
    ASSERT_NE(o, nullptr);
    o->label().column_text = QStringLiteral("provincia");
    EXPECT_NE(start_printing(g.get(), true, 2), print_status::done);
    const QStringList texts = script().texts();
    ASSERT_FALSE(texts.isEmpty());
    // The first message must already name the cause. Later messages are not checked.
    EXPECT_TRUE(texts.front().endsWith(QStringLiteral("colonna non trovata nella query")));
    EXPECT_TRUE(
        texts.front().contains(QStringLiteral("colonna: <provincia>"), Qt::CaseInsensitive));
}

} // namespace
} // namespace morv::test
