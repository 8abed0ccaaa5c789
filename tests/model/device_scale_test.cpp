#include "model_fixture.h"

#include "model/device_scale.h"

namespace morv::test {
namespace {

// A device of 300 dots per inch across and 600 down, as some laser printers report.
constexpr device_scale uneven{300, 600};

TEST(DeviceScale, EachAxisUsesItsOwnDensity) {
    EXPECT_EQ(uneven.x(2.54), 300);
    EXPECT_EQ(uneven.y(2.54), 600);
    EXPECT_EQ(uneven.x(1), 118); // 118.11
    EXPECT_EQ(uneven.y(1), 236); // 236.22
    EXPECT_DOUBLE_EQ(uneven.x_to_cm(150), 1.27);
    EXPECT_DOUBLE_EQ(uneven.y_to_cm(150), 0.635);
    EXPECT_EQ(uneven.dots_per_metre_x(), 11811);
    EXPECT_EQ(uneven.dots_per_metre_y(), 23622);
}

TEST(DeviceScale, RoundsWithTheMeasuresRule) {
    // 0.0127 cm at 300 dpi is exactly 1.5 pixels, at 600 dpi 3; half goes away from zero.
    EXPECT_EQ(uneven.x(0.0127), 2);
    EXPECT_EQ(uneven.x(-0.0127), -2);
    EXPECT_EQ(uneven.y(0.0127), 3);
}

TEST(DeviceScale, ConvertsFromAnotherDensityPerAxis) {
    // 96 design pixels are an inch: 300 device pixels across, 600 down.
    EXPECT_EQ(uneven.from_x(96, 96), 300);
    EXPECT_EQ(uneven.from_y(96, 96), 600);
    EXPECT_EQ(uneven.from_y(48, 96), 300);
}

TEST_F(ModelTest, PrinterConversionsFollowTheDensityOfTheirAxis) {
    misure().printer_dpi_x = 300;
    misure().printer_dpi_y = 600;
    EXPECT_EQ(printer_scale(), uneven);
    EXPECT_EQ(cm_to_printer_x(2.54), 300);
    EXPECT_EQ(cm_to_printer_y(2.54), 600);
    EXPECT_DOUBLE_EQ(printer_y_to_cm(600), 2.54);
    misure().set_screen_density(96, 192, 1);
    EXPECT_EQ(cm_to_screen_x(2.54), 96);
    EXPECT_EQ(cm_to_screen_y(2.54), 192);
}

} // namespace
} // namespace morv::test
