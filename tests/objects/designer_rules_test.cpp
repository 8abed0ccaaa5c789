// What the text objects do for the designer: snapping, the selection display, heights.

#include "objects_fixture.h"
#include "render_helpers.h"

#include "objects/print_units.h"

#include <QFontMetricsF>

namespace morv::test {
namespace {

using DesignerRules = ObjectsTest;

TEST_F(DesignerRules, BaselinesSnapToTheGrid) {
    label_obj& t = make_text(kind::testo, "griglia", 10, 10);
    // Snapping works on the baseline, which lies one ascent below the top, so the test needs the
    // same rounded ascent on the same device.
    const int ascent = int(std::lround(QFontMetricsF(t.font, &design_device()).ascent()));
    g->use_griglia = true;
    g->griglia = 8;
    for (int top : {0, 5, 17, 100}) {
        const int snapped = t.snap_top(top);
        EXPECT_EQ((snapped + ascent) % 8, 0) << top;
        EXPECT_GE(snapped, 0);
        // The ascent cancels out: the text may move down by at most one grid step of 8.
        EXPECT_LE(snapped + ascent - (top + ascent), 8) << top;
    }
    g->use_griglia = false;
    EXPECT_EQ(t.snap_top(17), 17);
    g->use_griglia = true;
    // A grid of one pixel leaves the top alone, just as a disabled grid does.
    g->griglia = 1;
    EXPECT_EQ(t.snap_top(17), 17);
    // Near the bottom of the section the baseline goes to the grid line above.
    g->griglia = 8;
    // Starts with the text touching the bottom of the section, where moving down to the next line
    // would push it out.
    const int bottom = objects_manager().section_panel_height(1);
    EXPECT_LE(t.snap_top(bottom - t.height()) + t.height(), bottom);
}

// Snapping only ever moves a text down to the next grid line, and one dragged over the
// top edge of its section comes back to the first grid line below the edge.
TEST_F(DesignerRules, SnappingMovesTheBaselineDownAndBackBelowTheTopEdge) {
    label_obj& t = make_text(kind::testo, "griglia", 10, 10);
    const int ascent = int(std::lround(QFontMetricsF(t.font, &design_device()).ascent()));
    ASSERT_GE(ascent, 4);
    // A step between half the ascent and the ascent: the first grid line whose text still
    // starts inside the section is the second one.
    const int step = ascent - 1;
    g->use_griglia = true;
    g->griglia = step;
    const int first = 2 * step - ascent;
    // These tops put the baseline between 1 and the ascent, so part of the text is still inside
    // the section, and they all end on the same line.
    for (int top = -(ascent - 1); top <= 0; ++top)
        EXPECT_EQ(t.snap_top(top), first) << "top " << top;
    for (int top = 1; top <= 4 * step; ++top) {
        const int snapped = t.snap_top(top);
        EXPECT_EQ((snapped + ascent) % step, 0) << "top " << top;
        EXPECT_GE(snapped, top) << "top " << top;
        // The strict limit means that a baseline already on a grid line stays where it is and does
        // not jump a whole step.
        EXPECT_LT(snapped - top, step) << "top " << top;
    }
}

// The print routines convert vertical lengths with the vertical densities.
TEST_F(DesignerRules, PrintUnitsUseTheDensityOfTheirAxis) {
    // The two axes get different densities so that a mix-up shows: 96 pixels converted with the
    // vertical pair would give 96 * 600 / 120 = 480, not 300.
    misure().set_screen_density(96, 120, 1);
    misure().printer_dpi_x = 300;
    misure().printer_dpi_y = 600;
    EXPECT_EQ(design_to_printer_x(96), 300);
    EXPECT_EQ(design_to_printer_y(120), 600);
    EXPECT_EQ(preview_to_printer_x(96), 300);
    EXPECT_EQ(preview_to_printer_y(120), 600);
    EXPECT_EQ(printer_to_preview_x(300), 96);
    EXPECT_EQ(printer_to_preview_y(600), 120);
    misure().set_screen_density(96, 96, 1);
}

TEST_F(DesignerRules, CentredObjectsAndTheTextGridSnapTheLeft) {
    label_obj& t = make_text(kind::testo, "centro", 10, 10);
    t.auto_size = false;
    t.set_width(101);
    EXPECT_EQ(t.snap_left(33), 33);
    // A centred object ignores the left it is given; only its width and the width of the section
    // count.
    t.centred = true;
    const int area = objects_manager().section_panel_width();
    EXPECT_EQ(t.snap_left(33), (area - 101) / 2);
    // An object wider than the section gets a negative left. The spare room is -3, and half of it
    // must round down to -2, where plain integer division would give -1.
    t.set_width(area + 3);
    EXPECT_EQ(t.snap_left(33), -2);
    t.centred = false;
    g->textmode_report = true;
    // The column is cut to a whole number before it is turned back into pixels: 33 / 9.6 = 3.4
    // becomes 3, and 3 * 9.6 = 28.8 rounds to 29.
    g->textmode_cpi = 10;
    // 9.6 screen pixels per column: 33 pixels are column 3, snapped to 29.
    EXPECT_EQ(t.snap_left(33), 29);
}

TEST_F(DesignerRules, SelectionSwapsColoursAndShrinksTooWideObjects) {
    label_obj& t = make_text(kind::testo, "selezionato", 10, 10);
    objects_manager().deselect_all();
    t.font_colour = 0x000080;
    t.set_visibility_rule(0);
    t.background_colour = colour_white;
    objects_manager().select(1, true, false);
    EXPECT_EQ(t.background_colour, 0x000080u);
    EXPECT_EQ(t.shown_font_colour, colour_white);
    EXPECT_FALSE(t.transparent);
    // Selecting swaps the font and background colours, so a second swap would undo the display and
    // bring back the white background.
    objects_manager().select(1, true, false);
    EXPECT_EQ(t.background_colour, 0x000080u) << "the same state changes nothing";
    objects_manager().deselect_all();
    EXPECT_EQ(t.background_colour, colour_white);
    EXPECT_TRUE(t.transparent);

    // This is the second object of the page, hence index 2 in the select call below; indexes start
    // at 1.
    label_obj& wide = make_text(kind::testo, QString(120, QLatin1Char('W')), 10, 10);
    wide.font = fixed_font("DejaVu Sans", 20);
    wide.auto_size = false;
    const int area = objects_manager().section_panel_width();
    wide.set_width(area + 10);
    objects_manager().deselect_all();
    // Leaves only the messages of the next select call to be counted.
    script().clear_shown();
    objects_manager().select(2, true, false);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "Oggetto troppo grande per l'attuale formato di visualizzazione."
              "\r\n\r\nLo riduco alla massima dimensione accettabile.");
    // Selecting changes the object itself: automatic size is switched on, the left goes to 1 and
    // the font shrinks until the text is narrower than the section.
    EXPECT_TRUE(wide.auto_size);
    EXPECT_EQ(wide.left(), 1);
    EXPECT_LT(wide.width(), area);
    EXPECT_LT(wide.font.pointSize(), 20);
}

TEST_F(DesignerRules, HeightFollowsTheFont) {
    label_obj& t = make_text(kind::testo, "alto", 10, 10);
    t.auto_size = false;
    t.set_width(300);
    t.font = fixed_font("DejaVu Sans", 24);
    // With automatic size off only the height is taken from the new font; width and left must
    // stay.
    t.refresh_height();
    EXPECT_EQ(t.height(), QFontMetrics(t.font, &design_device()).height());
    EXPECT_EQ(t.width(), 300);
    EXPECT_EQ(t.left(), 10);
    t.auto_size = true;
    t.apply_section_font(fixed_font("DejaVu Sans", 8));
    // With automatic size on the width follows the text, rounded up to a whole pixel so that the
    // last letter is not cut.
    EXPECT_EQ(t.width(),
              int(std::ceil(QFontMetricsF(t.font, &design_device()).horizontalAdvance("alto"))));
}

TEST_F(DesignerRules, BottomAnchoringOnlyInTheMainSection) {
    add_section(1, 2, 5, 3);
    objs_type& main = make(kind::linea, 1);
    objs_type& detail = make(kind::linea, 2);
    main.set_anchored_bottom(true);
    // The request is silently ignored for the object in section 2, whose flag stays false.
    detail.set_anchored_bottom(true);
    EXPECT_TRUE(main.anchored_bottom);
    EXPECT_FALSE(detail.anchored_bottom);
}

TEST_F(DesignerRules, ZeroSizedObjectsPrintWithoutTrouble) {
    QImage sheet = canvas(400, 400, 300);
    QPainter painter(&sheet);
    label_obj& narrow = make_text(kind::testo, "stretto", 10, 10);
    narrow.auto_size = false;
    narrow.multi_line = true;
    // No letter fits a width of 0, yet each line must still take one or the wrapping would not
    // advance: the 7 letters of "stretto" give 7 lines.
    narrow.set_width(0);
    print_request r;
    r.printer = &painter;
    EXPECT_TRUE(narrow.print(r));
    EXPECT_EQ(narrow.printable.split("\r\n").size(), 7);

    bmp_obj& image = make(kind::bitmap, 1, 10, 10).bitmap();
    // The picture has pixels but its target has no area, so any scale worked out from the target
    // size is zero.
    image.set_bounds(10, 10, 0, 0);
    image.picture = QImage(2, 2, QImage::Format_RGB32);
    print_request ri;
    ri.printer = &painter;
    ri.available_height = 10;
    EXPECT_TRUE(image.print(ri));

    graphic_obj& dot = make(kind::linea, 1, 10, 10).graphic();
    // With neither width nor height the line shrinks to a point, and printing it must still report
    // success.
    dot.set_bounds(10, 10, 0, 0);
    print_request rg;
    rg.printer = &painter;
    EXPECT_TRUE(dot.print(rg));
}

} // namespace
} // namespace morv::test
