// What a device-mode record puts into the printer's cache.

#include "print_testing.h"

#include "print/printer_capabilities.h"

#include <gtest/gtest.h>

namespace morv {
namespace {

TEST(SetPrinterCapabilities, ResolutionRules) {
    const struct {
        unsigned fields;
        int quality;
        int y;
        int dpi_x;
        int dpi_y;
    } cases[] = {
        {dm::y_resolution, 600, 600, 600, 600}, // stated and equal: kept
        {dm::y_resolution, 600, 300, 0, 0},     // stated but different: left to the device
        {0, 300, 300, 300, 300},                // a positive quality is enough
        {dm::y_resolution, -4, 600, 0, 0},      // a quality keyword is no density
        {0, 0, 600, 77, 77},                    // nothing stated: the cache stays
        {0, -3, 0, 77, 77},
    };
    for (const auto& c : cases) {
        DeviceMode mode;
        mode.fields = c.fields;
        mode.print_quality = c.quality;
        mode.y_resolution = c.y;
        // The cache starts at 77, a density no case states, so an untouched value (77) can be told
        // from one left to the device (0).
        PrinterCache cache{77, 77, 0, 0};
        SetPrinterCapabilities(mode, cache);
        EXPECT_EQ(cache.dpi_x, c.dpi_x) << c.quality << "x" << c.y;
        EXPECT_EQ(cache.dpi_y, c.dpi_y) << c.quality << "x" << c.y;
    }
}

// All three fields are stated and disagree: code 9 stands for 2100 x 2970 tenths of a millimetre,
// the fields for 500 x 1000. The cache must hold the size of the code.
TEST(SetPrinterCapabilities, PaperCodeWinsOverLengthAndWidth) {
    DeviceMode mode;
    mode.fields = dm::paper_size | dm::paper_length | dm::paper_width;
    mode.paper_size = 9;
    mode.paper_length = 1000;
    mode.paper_width = 500;
    PrinterCache cache;
    SetPrinterCapabilities(mode, cache);
    EXPECT_EQ(cache.paper_width, 2100);
    EXPECT_EQ(cache.paper_height, 2970);
}

TEST(SetPrinterCapabilities, UnknownCodeTakesLengthAndWidthWithTheirTraces) {
    // The log has to be open before the call, because notes() reads back what was written to it.
    // The notes are compared word for word and in order (code, length, width), so a changed trace
    // text fails here.
    test::TraceLog log;
    DeviceMode mode;
    mode.fields = dm::paper_size | dm::paper_length | dm::paper_width;
    mode.paper_size = 42;
    mode.paper_length = 2970;
    mode.paper_width = 2100;
    PrinterCache cache;
    SetPrinterCapabilities(mode, cache);
    EXPECT_EQ(cache.paper_width, 2100);
    EXPECT_EQ(cache.paper_height, 2970);
    EXPECT_EQ(
        log.notes(),
        (QStringList{QStringLiteral("print_functions.get_paper_size(): unknown paperSize (42)"),
                     QStringLiteral("SetPrinterCapabilities(): paperLenght = 2970 mm"),
                     QStringLiteral("SetPrinterCapabilities(): paperWidth = 2100 mm")}));
}

TEST(SetPrinterCapabilities, NothingKnownLeavesTheSizeToTheDevice) {
    DeviceMode mode;
    // Without the length and width bits an unknown code has nothing to fall back on, and the size
    // stays 0 x 0.
    mode.fields = dm::paper_size;
    mode.paper_size = 42;
    PrinterCache cache;
    SetPrinterCapabilities(mode, cache);
    EXPECT_EQ(cache.paper_width, 0);
    EXPECT_EQ(cache.paper_height, 0);
}

TEST(SetPrinterCapabilities, CapabilitiesFollowTheFieldMask) {
    DeviceMode mode;
    mode.fields = dm::orientation | dm::collate;
    PrinterCache cache;
    // The first flag stands for copies, the other two for orientation and collate. The second call
    // reuses the cache with another mask, and its result must show nothing of the first.
    EXPECT_EQ(SetPrinterCapabilities(mode, cache), (PrinterCapabilities{false, true, true}));
    mode.fields = dm::copies;
    EXPECT_EQ(SetPrinterCapabilities(mode, cache), (PrinterCapabilities{true, false, false}));
}

} // namespace
} // namespace morv
