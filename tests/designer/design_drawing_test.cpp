// Objects on the surface draw through their own print operation in design mode: as they
// are shown while editing, never computing a value or a condition.

#include "surface_fixture.h"

#include <QImage>

namespace morv::test {
namespace {

using DesignDrawing = SurfaceTest;

QImage painted(TMrvPanel& panel) {
    // Rendered into memory on white, so that pixels nobody drew count neither as dark nor as a
    // looked-for colour.
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    panel.render(&image);
    return image;
}

int count_dark(const QImage& image, QRect area) {
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    return n;
}

int count_colour(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(DesignDrawing, AFormulaWithAConditionDrawsItsCaptionWithoutEvaluating) {
    label_obj& f = make_label(kind::formula, "importo", 100, 100);
    // Both the formula and the condition would have to go through evaluation if drawing computed
    // them; the list of asked formulas must stay empty.
    f.formula = QStringLiteral("1 / 0");
    f.common.print_if = QStringLiteral("pagina > 1");
    f.font_colour = colour_black;
    f.shown_font_colour = colour_black;
    objects_manager().deselect_all();

    const QImage image = painted(panel());

    EXPECT_TRUE(formulas->asked.isEmpty());
    EXPECT_TRUE(script().shown().empty());
    EXPECT_GT(count_dark(image, QRect(100, 100, 80, 16)), 20);
}

TEST_F(DesignDrawing, ASelectedTextShowsItsColoursExchanged) {
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    select_only(t);

    const QImage image = painted(panel());

    // The background takes the font colour (black) while selected.
    EXPECT_GT(count_colour(image, QRect(100, 100, 80, 16), qRgb(0, 0, 0)), 600);
}

TEST_F(DesignDrawing, AHiddenFrameShowsInSilverOnlyWhenHiddenObjectsAreShown) {
    graphic_obj& frame = make_frame(100, 100, 90, 50);
    objects_manager().deselect_all();
    g->show_hidden_objects = false;
    frame.set_visibility_rule(1);
    EXPECT_EQ(count_colour(painted(panel()), QRect(95, 95, 100, 60), qRgb(192, 192, 192)), 0);

    g->show_hidden_objects = true;
    // The rule is set again because the flag was changed directly; setting it is what updates the
    // frame.
    frame.set_visibility_rule(1);
    // The outline of a 90 by 50 frame is about 280 pixels long, well above 200.
    EXPECT_GT(count_colour(painted(panel()), QRect(95, 95, 100, 60), qRgb(192, 192, 192)), 200);
}

TEST_F(DesignDrawing, TheScreenGridHasALinePerCentimetre) {
    misure().show_griglia = true;
    g->use_griglia = false;
    const QImage image = painted(panel());
    // Along a row between two horizontal lines: one green pixel per whole centimetre.
    const int y = surface->scale().cm_y(1) + 5;
    int lines = 0;
    for (int x = 0; x < image.width(); ++x)
        lines += image.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
    EXPECT_EQ(lines, 19);
    page().page_width = 21;
    // The surface takes up the new page width only when the page is shown again; the count then
    // follows it to 21.
    surface->show_page();
    const QImage wide = painted(panel());
    lines = 0;
    for (int x = 0; x < wide.width(); ++x)
        lines += wide.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
    EXPECT_EQ(lines, 21);
}

} // namespace
} // namespace morv::test
