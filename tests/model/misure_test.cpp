/*
 * Checks the conversions between centimetres, screen pixels, printer pixels and character columns,
 * and the rounding they share. The global measures take their densities from the screen and the
 * selected printer; a Tmisure copied with assign() converts with its own densities but with the
 * zoom of the global one. Tests that change the global measures put them back, as the conversion
 * functions read them directly.
 */
#include "model_fixture.h"

#include "testkit/param_names.h"

#include <QtMath>

namespace morv::test {
namespace {

struct RoundCase {
    double x;
    long long expected;
};

class MisureRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(MisureRound, HalfGoesAwayFromZero) {
    EXPECT_EQ(misure_round(GetParam().x), GetParam().expected) << GetParam().x;
}

// A value a hair below the half counts as the half: 2.49995 is 0.00005 short and gives 3, while
// 2.4998 is 0.0002 short and gives 2. Negative halves go down, -2.5 to -3.
INSTANTIATE_TEST_SUITE_P(Cases, MisureRound,
                         ::testing::Values(RoundCase{2.5, 3}, RoundCase{-2.5, -3},
                                           RoundCase{2.49995, 3}, RoundCase{2.4998, 2},
                                           RoundCase{3.5, 4}, RoundCase{0.5, 1}, RoundCase{1.4, 1},
                                           RoundCase{-1.6, -2}, RoundCase{37.795, 38},
                                           RoundCase{0, 0}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                             // GoogleTest accepts just letters, digits and underscores in these
                             // names and wants them unique. QString::number keeps six significant
                             // digits, enough to tell 2.49995 from 2.4998.
                             return param_name_from("x " + QString::number(info.param.x));
                         });

TEST_F(ModelTest, ScreenConversionsAtDesignDensity) {
    // The offscreen platform's logical density is the design density.
    EXPECT_DOUBLE_EQ(misure().screen_ppi_x, 96);
    // 96 / 2.54 is 37.795, which rounds to 38.
    EXPECT_EQ(cm_to_screen_x(1), 38);
    EXPECT_EQ(cm_to_screen_x(2.54), 96);
    EXPECT_EQ(cm_to_screen_y(2.54), 96);
    EXPECT_DOUBLE_EQ(screen_x_to_cm(96), 2.54);
    EXPECT_DOUBLE_EQ(screen_y_to_cm(48), 1.27);
}

TEST_F(ModelTest, PrinterValuesComeFromTheSelectedPrinter) {
    EXPECT_EQ(misure().printer_dpi_x, 300);
    EXPECT_EQ(misure().printer_dpi_y, 300);
    // Paper sizes are in tenths of a millimetre, so this is A4, 210 by 297 mm.
    EXPECT_EQ(misure().printer_paper_width, 2100);
    EXPECT_EQ(misure().printer_paper_height, 2970);
    EXPECT_EQ(cm_to_printer_x(2.54), 300);
    EXPECT_DOUBLE_EQ(printer_y_to_cm(300), 2.54);

    printer->set_paper(2159, 2794); // Letter
    printer->set_dpi(600);
    // The measures hold copies of the printer's values, so they are read again after the printer
    // changes. The empty name means the selected printer.
    misure().read_printer(QString());
    EXPECT_EQ(misure().printer_dpi_y, 600);
    EXPECT_EQ(misure().printer_paper_height, 2794);
}

TEST_F(ModelTest, ScreenPrinterConversionsUseOwnDensitiesAndGlobalZoom) {
    Tmisure m;
    m.assign(misure());
    EXPECT_EQ(m.screen_to_printer_x(96), 300);
    EXPECT_EQ(m.printer_to_screen_y(300), 96);
    // The zoom is changed in the global measures, not in m, and m follows it: 96 screen pixels now
    // give 600 printer pixels instead of 300, and 300 printer pixels give 48 instead of 96.
    misure().zoom = 2;
    EXPECT_EQ(m.screen_to_printer_x(96), 600);
    EXPECT_EQ(m.printer_to_screen_x(300), 48);
    misure().zoom = 1;
}

// Every vertical conversion must use the vertical density: with a screen of 96 x 120 and
// a printer of 300 x 600 per inch, one inch is 96 or 120 screen pixels and 300 or 600
// printer pixels, depending on the axis.
struct AxisCase {
    const char* label;
    // A function and not a value, because the conversion must run inside the test, after SetUp has
    // set the uneven densities. The cases themselves are built before that.
    double (*convert)();
    double expected;
};

// GoogleTest finds this by its name and prints the label in place of the raw bytes of the case.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.label;
}

class MisureAxes : public ModelTest, public ::testing::WithParamInterface<AxisCase> {
protected:
    void SetUp() override {
        // The base comes first: it runs the start-up and installs the printer, and the densities
        // set below must be the last ones written.
        ModelTest::SetUp();
        misure().set_screen_density(96, 120, 1);
        misure().printer_dpi_x = 300;
        misure().printer_dpi_y = 600;
    }
    void TearDown() override {
        misure().set_screen_density(96, 96, 1);
        // Reads the real values back while the printer port is still installed; the base TearDown
        // removes it.
        misure().read_printer(QString());
        ModelTest::TearDown();
    }
};

TEST_P(MisureAxes, EachAxisUsesItsOwnDensity) {
    EXPECT_DOUBLE_EQ(GetParam().convert(), GetParam().expected);
}

// The screen to printer conversions are members, so they need an object carrying the uneven
// densities.
Tmisure copy_of_global() {
    Tmisure m;
    m.assign(misure());
    return m;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisureAxes,
    ::testing::Values(
        AxisCase{"CmToScreenX", [] { return double(cm_to_screen_x(2.54)); }, 96},
        AxisCase{"CmToScreenY", [] { return double(cm_to_screen_y(2.54)); }, 120},
        AxisCase{"CmToPrinterX", [] { return double(cm_to_printer_x(2.54)); }, 300},
        AxisCase{"CmToPrinterY", [] { return double(cm_to_printer_y(2.54)); }, 600},
        AxisCase{"ScreenXToCm", [] { return screen_x_to_cm(96); }, 2.54},
        AxisCase{"ScreenYToCm", [] { return screen_y_to_cm(120); }, 2.54},
        AxisCase{"PrinterYToCm", [] { return printer_y_to_cm(600); }, 2.54},
        AxisCase{"ScreenToPrinterX",
                 [] { return double(copy_of_global().screen_to_printer_x(96)); }, 300},
        AxisCase{"ScreenToPrinterY",
                 [] { return double(copy_of_global().screen_to_printer_y(120)); }, 600},
        AxisCase{"PrinterToScreenX",
                 [] { return double(copy_of_global().printer_to_screen_x(300)); }, 96},
        AxisCase{"PrinterToScreenY",
                 [] { return double(copy_of_global().printer_to_screen_y(600)); }, 120}),
    label_name());

TEST(Misure, AssignKeepsZoomAndPaperSizes) {
    Tmisure a, b;
    a.printer_dpi_x = 600;
    a.screen_ppi_y = 120;
    a.lab_per_row = 3;
    a.labels_gap_x = 0.5;
    a.print_bordo = true;
    a.zoom = 4;
    a.printer_paper_height = 1000;
    b.zoom = 2;
    b.printer_paper_height = 2970;
    // Densities and label layout are copied, but b keeps its own zoom of 2 and paper height of
    // 2970.
    b.assign(a);
    EXPECT_EQ(b.printer_dpi_x, 600);
    EXPECT_EQ(b.screen_ppi_y, 120);
    EXPECT_EQ(b.lab_per_row, 3);
    EXPECT_EQ(b.labels_gap_x, 0.5);
    EXPECT_TRUE(b.print_bordo);
    EXPECT_EQ(b.zoom, 2);
    EXPECT_EQ(b.printer_paper_height, 2970);
}

TEST(Misure, SingleLabelAfterASheet) {
    Tmisure m;
    m.lab_per_row = 3;
    m.lab_per_page = 8;
    // False leaves the sheet as it is; true reduces it to one label per row and per page.
    m.single_label(false);
    EXPECT_EQ(m.lab_per_row, 3);
    m.single_label(true);
    EXPECT_EQ(m.lab_per_row, 1);
    EXPECT_EQ(m.lab_per_page, 1);
}

TEST_F(ModelTest, CharacterModeConversions) {
    EXPECT_DOUBLE_EQ(textmode_line_height_cm(6), 2.54 / 6);
    // At 10 characters per inch a character is 96 / 10 = 9.6 screen pixels wide, or 10 when
    // rounded, and 300 / 10 = 30 printer pixels.
    EXPECT_DOUBLE_EQ(textmode_screen_char_width(10), 9.6);
    EXPECT_EQ(textmode_screen_char_width_rounded(10), 10);
    EXPECT_EQ(textmode_printer_char_width(10), 30);
    EXPECT_EQ(videopixel2colonne(100, 10), 10);
    // 95 pixels hold three whole characters of 30, so the result is 3.
    EXPECT_EQ(printpixel2colonne(95, 10), 3);
    // A pitch of 0 gives a width of 0 instead of a division by zero.
    EXPECT_EQ(textmode_printer_char_width(0), 0);
}

TEST_F(ModelTest, NoPrinterMessageWhenAsked) {
    qputenv("MORVANE_PDF_PRINTER", "0");
    // The count is kept between calls, so it is taken again after the variable changes, here and
    // at the end.
    count_installed_printers();
    EXPECT_FALSE(printers_installed(false));
    EXPECT_TRUE(script().shown().empty());
    EXPECT_FALSE(printers_installed(true));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Nessuna stampante installata nel sistema");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    qunsetenv("MORVANE_PDF_PRINTER");
    count_installed_printers();
}

} // namespace
} // namespace morv::test
