// Section graphics: the rectangle a section draws around each of its placed records.

#include "composition_fixture.h"

#include "objects/print_units.h"
#include "print/section_print_objects.h"
#include "print/snapshot_draw.h"

#include <QImage>
#include <QPainter>

namespace morv::test {
namespace {

class SectionRectangle : public CompositionTest {
protected:
    // Draws physical page 1 as the preview does, on white.
    QImage page_image() {
        QImage image(cm_to_preview_px(21), cm_to_preview_px(20), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        the_job().set_current_physical_page(1);
        draw_target t;
        t.to_preview = true;
        t.preview = &painter;
        t.scale = preview_scale();
        draw_page(page(), *run->physical_page(1), t);
        painter.end();
        return image;
    }
    static bool dark(const QImage& image, int x, int y) {
        return y >= 0 && y < image.height() && qGray(image.pixel(x, y)) < 128;
    }
    static bool dark_near(const QImage& image, int x, int y) {
        for (int d = -2; d <= 2; ++d)
            if (dark(image, x, y + d))
                return true;
        return false;
    }
};

// Records of 2 cm, the second grown by a text of several lines: each rectangle runs from
// the record's top to its bottom, whatever height the record took.
TEST_F(SectionRectangle, EachRecordsRectangleSpansTheHeightItTookOnThePage) {
    cl_sezione& records = add_section(1, 1, 18, 2);
    records.set_draw(1);
    records.obj_pos_width = QStringLiteral("POSIZIONE");
    // The rectangle's place and width: 10 cm from 10 cm, clear of the texts.
    text(2, QStringLiteral("POSIZIONE"), 0.1, 0.5, 10, 10).set_visibility_rule(1);
    label_obj& note = text(2, QStringLiteral("NOTA"), 0.2, 0.5, 0.5, 8);
    note.multi_line = true;
    note.common.push_down = true;
    rows.push_back({1, {}});
    rows.push_back({2, {{QStringLiteral("NOTA"), QStringLiteral("uno")}}});
    rows.push_back(
        {2, {{QStringLiteral("NOTA"), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng")}}});
    rows.push_back({2, {{QStringLiteral("NOTA"), QStringLiteral("tre")}}});
    ASSERT_TRUE(paginate());
    const auto copies = placed(1, 2);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NEAR(copies[0]->height, 2.0, 1e-6);
    EXPECT_GT(copies[1]->height, 2.5);

    const QImage image = page_image();
    const int middle = cm_to_preview_px(15);
    for (const cl_print_section* c : copies) {
        const int top = cm_to_preview_px(c->y);
        const int bottom = cm_to_preview_px(c->y + c->height);
        EXPECT_TRUE(dark_near(image, middle, top)) << "top at " << c->y;
        EXPECT_TRUE(dark_near(image, middle, bottom)) << "bottom at " << c->y + c->height;
        for (int y = top + 3; y <= bottom - 3; ++y)
            EXPECT_FALSE(dark(image, middle, y)) << "inside the record at pixel " << y;
        // The left and right sides run the whole height.
        for (int y = top + 3; y <= bottom - 3; ++y) {
            EXPECT_TRUE(dark(image, cm_to_preview_px(10), y) ||
                        dark(image, cm_to_preview_px(10) + 1, y))
                << "left side at pixel " << y;
        }
    }
}

} // namespace
} // namespace morv::test
