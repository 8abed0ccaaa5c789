/*
 * Checks the sizes, designer colours and printed shape of frames and lines, mostly by drawing on a
 * white sheet and comparing the rectangle that ink() finds there. shape() builds an unselected
 * object and printed() sends it through print() on a fresh sheet, with the printer at the design
 * density so that coordinates carry over unchanged. Tests of other densities change misure() or
 * the request and use sheets of their own. Both end pixels are drawn, so a length of 100 covers
 * 101 pixels.
 */
#include "objects_fixture.h"
#include "render_helpers.h"

#include "objects/print_units.h"

namespace morv::test {
namespace {

class Graphics : public ObjectsTest {
protected:
    graphic_obj& shape(int kind, int left, int top, int w, int h, int thickness = 1) {
        graphic_obj& o = make(kind, 1, left, top).graphic();
        o.set_bounds(left, top, w, h);
        o.thickness = thickness;
        // A selected object has another pen colour in the designer, so each test starts without a
        // selection.
        objects_manager().deselect_all();
        return o;
    }
    QImage printed(graphic_obj& o, int stretch = 0, int top_shift = 0) {
        QImage sheet = canvas(400, 400, 96);
        QPainter painter(&sheet);
        print_request r;
        r.printer = &painter;
        r.stretch = stretch;
        r.top_shift = top_shift;
        EXPECT_TRUE(o.print(r));
        // A frame or line leaves the bottom of the request at 0, even when it is stretched or
        // shifted.
        EXPECT_EQ(r.bottom, 0);
        return sheet;
    }
    void SetUp() override {
        ObjectsTest::SetUp();
        // Printer and design pixels coincide, so the expected corners read plainly.
        misure().printer_dpi_x = 96;
        misure().printer_dpi_y = 96;
    }
};

TEST_F(Graphics, ControlIsOnePixelLargerAndAtLeastTheThickness) {
    graphic_obj& frame = shape(kind::rettangolo, 0, 0, 90, 50, 3);
    EXPECT_EQ(frame.control_size(), QSize(91, 51));
    // A thickness above both sides enlarges the control to 100 by 100, while the bounds of the
    // object keep their width of 90.
    frame.thickness = 100;
    EXPECT_EQ(frame.control_size(), QSize(100, 100));
    EXPECT_EQ(frame.width(), 90);
    graphic_obj& line = shape(kind::linea, 0, 0, 90, 0, 5);
    // A flat line has no height of its own, so its thickness of 5 counts as its height; a frame is
    // measured by its bounds whatever its thickness.
    EXPECT_EQ(line.measured_size(), QSize(90, 5));
    EXPECT_EQ(frame.measured_size(), QSize(90, 50));
}

TEST_F(Graphics, DesignerColoursShowSelectionAndHiddenObjects) {
    graphic_obj& red = shape(kind::rettangolo, 0, 0, 90, 50);
    red.line_colour = colour_red;
    EXPECT_EQ(red.designer_pen_colour(), colour_red);
    // Red marks a selected object, so one that is already red turns green to stay distinguishable.
    objects_manager().select(1, true, false);
    EXPECT_EQ(red.designer_pen_colour(), colour_green);
    red.line_colour = 0x112233;
    EXPECT_EQ(red.designer_pen_colour(), colour_red);
    objects_manager().deselect_all();
    EXPECT_EQ(red.designer_pen_colour(), 0x112233u);
    red.set_visibility_rule(1);
    EXPECT_EQ(red.designer_pen_colour(), colour_silver);
}

TEST_F(Graphics, LinesRunFromTopLeftToBottomRight) {
    graphic_obj& flat = shape(kind::linea, 20, 30, 100, 0);
    EXPECT_EQ(ink(printed(flat)), QRect(20, 30, 101, 1));
    graphic_obj& upright = shape(kind::linea, 50, 40, 0, 60);
    EXPECT_EQ(ink(printed(upright)), QRect(50, 40, 1, 61));
    // A stretch of 10 pixels lengthens a vertical line at its lower end.
    EXPECT_EQ(ink(printed(upright, 10)), QRect(50, 40, 1, 71));
    // A shift moves the whole line down, where a stretch leaves its upper end in place.
    EXPECT_EQ(ink(printed(upright, 0, 5)), QRect(50, 45, 1, 61));
    graphic_obj& diagonal = shape(kind::linea, 10, 10, 50, 50);
    const QImage d = printed(diagonal);
    EXPECT_EQ(ink(d), QRect(10, 10, 51, 51));
    // The ink rectangle is the same for both diagonals, so two pixels decide: (35, 35) lies on the
    // falling one and (55, 15) on the rising one, where x + y is 70.
    EXPECT_LT(qGray(d.pixel(35, 35)), 160);
    EXPECT_GT(qGray(d.pixel(55, 15)), 160);
}

TEST_F(Graphics, AFrameGivenAStretchPrintsItsBottomLower) {
    graphic_obj& frame = shape(kind::rettangolo, 20, 20, 100, 50);
    frame.line_colour = colour_red;
    const QImage plain = printed(frame);
    EXPECT_EQ(ink(plain), QRect(20, 20, 101, 51));
    EXPECT_EQ(plain.pixelColor(70, 70), QColor(Qt::red));
    EXPECT_EQ(plain.pixelColor(70, 45), QColor(Qt::white));
    // The bottom edge moves from row 20 + 50 = 70 to row 80, and the old row must be blank again,
    // not left as a second edge.
    const QImage stretched = printed(frame, 10);
    EXPECT_EQ(ink(stretched), QRect(20, 20, 101, 61));
    EXPECT_EQ(stretched.pixelColor(70, 80), QColor(Qt::red));
    EXPECT_EQ(stretched.pixelColor(70, 70), QColor(Qt::white));
}

TEST_F(Graphics, ThicknessIsThePenWidth) {
    graphic_obj& thick = shape(kind::linea, 20, 50, 100, 0, 6);
    EXPECT_EQ(ink(printed(thick)).height(), 6);
    // A thickness of 0 still prints a line one pixel high.
    thick.thickness = 0;
    EXPECT_EQ(ink(printed(thick)).height(), 1);
}

TEST_F(Graphics, NothingPrintsWhenHiddenOrInTextOnlyReports) {
    graphic_obj& frame = shape(kind::rettangolo, 20, 20, 100, 50);
    frame.set_visibility_rule(1);
    // Nothing is drawn, yet print() must still return true, which printed() checks.
    EXPECT_TRUE(ink(printed(frame)).isNull());
    frame.set_visibility_rule(0);
    g->textmode_report = true;
    EXPECT_TRUE(ink(printed(frame)).isNull());
}

TEST_F(Graphics, PrinterPixelsAndPreviewZoom) {
    misure().printer_dpi_x = 300;
    misure().printer_dpi_y = 300;
    graphic_obj& flat = shape(kind::linea, 96, 96, 96, 0);
    QImage sheet = canvas(800, 800, 300);
    {
        QPainter painter(&sheet);
        print_request r;
        r.printer = &painter;
        flat.print(r);
    }
    // 96 design pixels become 300 dots, but a thickness of 1 stays one dot high and does not grow
    // to 3.
    EXPECT_EQ(ink(sheet), QRect(300, 300, 301, 1));
    // The preview works from the screen density and the zoom, 96 * 0.5 = 48, whatever the printer
    // density of 300 set above.
    misure().zoom = 0.5;
    QImage preview = canvas(200, 200, 96);
    {
        QPainter painter(&preview);
        print_request r;
        r.preview = &painter;
        r.to_preview = true;
        flat.print(r);
    }
    EXPECT_EQ(ink(preview), QRect(48, 48, 49, 1));
}

TEST_F(Graphics, ATargetOfItsOwnDensityScalesEachAxisByIt) {
    // 96 design pixels are an inch: at 150 x 300 dots per inch the frame of an inch by half
    // an inch spans 150 pixels across and 150 down.
    graphic_obj& frame = shape(kind::rettangolo, 96, 48, 96, 48);
    QImage sheet = canvas(600, 600, 300);
    {
        QPainter painter(&sheet);
        print_request r;
        r.preview = &painter;
        r.to_preview = true;
        // The scale of the request wins over the density of the sheet and of misure(). The left
        // goes from 96 to 150 and the top from 48 to 150; with the axes swapped they would be 300
        // and 75.
        r.scale = {150, 300};
        frame.print(r);
    }
    EXPECT_EQ(ink(sheet), QRect(150, 150, 151, 151));
}

TEST_F(Graphics, DesignerPaintDrawsOnTheControl) {
    graphic_obj& frame = shape(kind::rettangolo, 0, 0, 30, 20);
    // The control has one pixel more than the bounds each way, just enough for the right and
    // bottom edges at column 30 and row 20.
    QImage control(frame.control_size(), QImage::Format_RGB32);
    control.fill(Qt::white);
    QPainter painter(&control);
    frame.paint(painter);
    painter.end();
    EXPECT_EQ(ink(control), QRect(0, 0, 31, 21));
}

} // namespace
} // namespace morv::test
