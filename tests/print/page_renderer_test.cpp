// The one page renderer seen through two sinks: the preview bitmap and the PDF printer show
// the same page.

#include "pagination_demo_fixture.h"

#include "objects/print_units.h"
#include "print/page_renderer.h"
#include "print/printer.h"

#include <QPainter>

namespace morv::test {
namespace {

constexpr int block = 8;

// Mean grey of each block of block x block pixels.
std::vector<int> block_greys(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> means;
    for (int by = 0; by + block <= grey.height(); by += block)
        for (int bx = 0; bx + block <= grey.width(); bx += block) {
            int sum = 0;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x)
                    sum += qGray(grey.pixel(x, y));
            means.push_back(sum / (block * block));
        }
    return means;
}

// Share of blocks whose mean grey differs by more than 32 (anti-aliasing and glyph hinting
// differ between the two rasterisers; a misplaced or missing text line does not).
double differing_blocks(const QImage& a, const QImage& b) {
    const std::vector<int> ma = block_greys(a), mb = block_greys(b);
    int different = 0;
    for (std::size_t i = 0; i < ma.size(); ++i)
        different += std::abs(ma[i] - mb[i]) > 32 ? 1 : 0;
    return double(different) / double(ma.size());
}

int inked_blocks(const QImage& image) {
    int inked = 0;
    for (int mean : block_greys(image))
        inked += mean < 224 ? 1 : 0;
    return inked;
}

class PageRenderer : public DemoTest {
protected:
    // Physical page n through the preview sink, on a bitmap the size of the printed page,
    // its origin where the printer's printable area starts.
    QImage preview_of(int n, QSize size) {
        const DeviceGeometry& device = Printer().GetHandle();
        const device_scale printer{double(device.dpi_x), double(device.dpi_y)};
        const device_scale preview = preview_scale();
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(preview.x(printer.x_to_cm(device.offset_x)),
                          preview.y(printer.y_to_cm(device.offset_y)));
        run->draw(n, preview_sink(painter));
        painter.end();
        return image;
    }
};

TEST_F(PageRenderer, ThePreviewBitmapAndThePdfShowTheSamePage) {
    ASSERT_TRUE(paginate());
    ASSERT_GE(run->page_count(), 2);
    const QString pdf = printed_pdf();
    const device_scale preview = preview_scale();
    ASSERT_EQ(preview.dpi_x, preview.dpi_y);
    const QImage printed = pdf_page_image(pdf, 1, int(preview.dpi_x));
    ASSERT_FALSE(printed.isNull());
    const QImage shown = preview_of(1, printed.size());
    // The page carries real content: many blocks of ink.
    ASSERT_GT(inked_blocks(printed), 300);
    ASSERT_GT(inked_blocks(shown), 300);
    const double share = differing_blocks(printed, shown);
    if (share > 0.015) {
        printed.save(QDir::tempPath() + QStringLiteral("/renderer-pdf.png"));
        shown.save(QDir::tempPath() + QStringLiteral("/renderer-preview.png"));
    }
    EXPECT_LE(share, 0.015);
    // The tolerance tells pages apart: the second page is not taken for the first.
    EXPECT_GT(differing_blocks(printed, preview_of(2, printed.size())), 0.04);
}

} // namespace
} // namespace morv::test
