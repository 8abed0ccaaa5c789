// The driver's part over a destination: its record, the completion of a given record, the
// device page and the job options.

#include "print/printer_driver.h"

#include "platform/spooler_builtin_pdf.h"

#include <gtest/gtest.h>

namespace morv {
namespace {

// A destination as CUPS describes a PPD queue with two slots and one resolution.
DestinationInfo laser() {
    DestinationInfo info;
    info.name = QStringLiteral("laser");
    // Sizes and margins are in hundredths of a millimetre, as whole PostScript points give them:
    // A4 at 595 points is 595 * 2540 / 72 = 20990, not 21000. Code that looks a size up here has
    // to allow for that small difference.
    info.media = {{QStringLiteral("iso_a4_210x297mm"), 20990, 29704, 423, 423, 423, 423},
                  {QStringLiteral("na_letter_8.5x11in"), 21590, 27940, 423, 423, 423, 423},
                  {QStringLiteral("na_govt-letter_8x10in"), 20320, 25400, 0, 0, 0, 0}};
    // The defaults in this record are zero-based indexes into the lists, while a DeviceMode
    // numbers its bins from 1. So default_tray 0 below comes out as default_source 1.
    info.default_media = 0;
    info.resolutions = {{600, 600}};
    info.default_resolution = 0;
    info.trays = {{QStringLiteral("Cassetto superiore"), QStringLiteral("InputSlot"),
                   QStringLiteral("Tray1")},
                  {QStringLiteral("Alimentazione manuale della carta"), QStringLiteral("InputSlot"),
                   QStringLiteral("Manual")}};
    info.default_tray = 0;
    info.copies = true;
    info.collate = true;
    info.sides = {QStringLiteral("one-sided"), QStringLiteral("two-sided-long-edge")};
    info.default_sides = QStringLiteral("one-sided");
    return info;
}

// The comparison is exact, so an extra bit fails as well as a lacking one. Paper length and width
// are absent because A4 has a paper code of its own, 9, which says the size alone.
TEST(DriverDefaults, StateEverySupportedField) {
    const DeviceMode mode = driver_defaults(laser());
    EXPECT_EQ(mode.fields, dm::orientation | dm::paper_size | dm::copies | dm::collate |
                               dm::default_source | dm::print_quality | dm::y_resolution |
                               dm::duplex);
    EXPECT_EQ(mode.orientation, dm::portrait);
    EXPECT_EQ(mode.paper_size, 9);
    EXPECT_EQ(mode.default_source, 1);
    EXPECT_EQ(mode.print_quality, 600);
    EXPECT_EQ(mode.y_resolution, 600);
    EXPECT_EQ(mode.duplex, dm::simplex);
}

// The 8 x 10 inch sheet matches no paper code, so the record has to carry the measures itself and
// set both size bits. Lengths in a DeviceMode are tenths of a millimetre, so the destination's
// 20320 becomes 2032.
TEST(DriverDefaults, MediaWithoutCodeIsAUserSize) {
    DestinationInfo info = laser();
    info.default_media = 2;
    const DeviceMode mode = driver_defaults(info);
    EXPECT_EQ(mode.paper_size, dm::paper_user);
    EXPECT_TRUE(mode.has(dm::paper_length) && mode.has(dm::paper_width));
    EXPECT_EQ(mode.paper_width, 2032);
    EXPECT_EQ(mode.paper_length, 2540);
}

// An impossible orientation or copy count makes driver_complete give back no record at all, rather
// than put a default in its place. A bin or resolution the destination lacks is handled more
// gently, as a later test shows.
TEST(DriverComplete, RefusesWhatNoPrinterDoes) {
    DeviceMode bad_orientation;
    bad_orientation.fields = dm::orientation;
    bad_orientation.orientation = 3;
    EXPECT_FALSE(driver_complete(laser(), bad_orientation));
    DeviceMode no_copies;
    no_copies.fields = dm::copies;
    no_copies.copies = 0;
    EXPECT_FALSE(driver_complete(laser(), no_copies));
}

TEST(DriverComplete, TakesTheStatedFieldsOverTheDefaults) {
    DeviceMode given;
    // The bits in fields decide which members count. A value set without its bit would be passed
    // over, and the destination's default would stand, as it does here for print_quality.
    given.fields = dm::orientation | dm::default_source | dm::paper_size;
    given.orientation = dm::landscape;
    given.default_source = 2;
    given.paper_size = 1;
    const auto mode = driver_complete(laser(), given);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->orientation, dm::landscape);
    EXPECT_EQ(mode->default_source, 2);
    EXPECT_EQ(mode->paper_size, 1);
    EXPECT_EQ(mode->print_quality, 600); // from the destination
}

TEST(DriverComplete, LengthAndWidthWinAndNameTheirCode) {
    // Starting from the full defaults leaves the paper_size bit set, so the record states a code
    // and a measured size that contradict each other.
    DeviceMode given = driver_defaults(laser());
    given.paper_size = 1; // Letter, but the size says A4
    given.fields |= dm::paper_length | dm::paper_width;
    given.paper_length = 2970;
    given.paper_width = 2100;
    const auto mode = driver_complete(laser(), given);
    ASSERT_TRUE(mode);
    // The measured size wins and the code is rewritten to agree: 2100 x 2970 tenths is A4, code 9.
    // The match tolerates the destination's 20990 x 29704 hundredths, and device_geometry then
    // finds the same media by name.
    EXPECT_EQ(mode->paper_size, 9);
    EXPECT_EQ(mode->paper_length, 2970);
    EXPECT_EQ(mode->paper_width, 2100);
    EXPECT_EQ(device_geometry(laser(), mode).media, QStringLiteral("iso_a4_210x297mm"));
}

// Bin 9 is none of the two trays, so bin 1 stays. The one resolution on offer is 600, so a request
// for 300 ends there on both axes. Neither case makes the record fail.
TEST(DriverComplete, UnknownBinKeepsTheDefaultAndResolutionSnaps) {
    DeviceMode given;
    given.fields = dm::default_source | dm::y_resolution | dm::print_quality;
    given.default_source = 9;
    given.print_quality = 300;
    given.y_resolution = 300;
    const auto mode = driver_complete(laser(), given);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->default_source, 1);
    EXPECT_EQ(mode->print_quality, 600);
    EXPECT_EQ(mode->y_resolution, 600);
}

TEST(DeviceGeometry, PortraitAndLandscapeA4) {
    DeviceMode mode = driver_defaults(builtin_pdf_info());
    DeviceGeometry g = device_geometry(builtin_pdf_info(), mode);
    EXPECT_EQ(g.dpi_x, 300);
    // Pixels are hundredths of a millimetre times dpi over 2540, rounded: 21000 * 300 / 2540 =
    // 2480.3 gives 2480, and 29700 gives 3507.9, so 3508.
    EXPECT_EQ(g.physical_width, 2480);
    EXPECT_EQ(g.physical_height, 3508);
    EXPECT_EQ(g.offset_x, 50);
    // The unprintable strip of 50 pixels lies on both sides, so the printable size is the sheet
    // less twice the offset.
    EXPECT_EQ(g.printable_width, 2480 - 100);
    EXPECT_EQ(g.printable_height, 3508 - 100);
    EXPECT_EQ(g.media, QStringLiteral("iso_a4_210x297mm"));

    mode.orientation = dm::landscape;
    mode.print_quality = 600;
    mode.y_resolution = 600;
    g = device_geometry(builtin_pdf_info(), mode);
    EXPECT_TRUE(g.landscape);
    // Landscape swaps the sides, and the size is worked out anew at 600 dpi instead of doubling
    // the rounded 300 dpi figure: 21000 * 600 / 2540 = 4960.6 gives 4961, where doubling 2480
    // would give 4960.
    EXPECT_EQ(g.physical_width, 7016);
    EXPECT_EQ(g.physical_height, 4961);
}

TEST(DeviceGeometry, SizeTheDestinationLacksIsCustomOrItsDefault) {
    DeviceMode mode;
    mode.fields = dm::paper_size;
    mode.paper_size = 8; // A3
    DestinationInfo info = laser();
    // Without custom_media the destination cannot be asked for an A3 sheet, so the geometry falls
    // back to its default A4. Once custom sizes are allowed, the media name is empty and the
    // sheet's measures, 29700 x 42000, take its place in the geometry and in the job options.
    EXPECT_EQ(device_geometry(info, mode).media, QStringLiteral("iso_a4_210x297mm"));
    info.custom_media = true;
    const DeviceGeometry g = device_geometry(info, mode);
    EXPECT_TRUE(g.media.isEmpty());
    EXPECT_EQ(g.sheet_width, 29700);
    const JobOptions options = driver_job_options(info, mode);
    EXPECT_TRUE(options.media.isEmpty());
    EXPECT_EQ(options.custom_width, 29700);
    EXPECT_EQ(options.custom_length, 42000);
}

// A user size is kept even on laser(), which does not set custom_media, unlike the A3 code above
// that falls back to A4. The 1500 x 1000 tenths become 15000 x 10000 hundredths, and a width
// greater than the length is not turned.
TEST(DeviceGeometry, TheReportsOwnSizeIsCustomOnEveryDestination) {
    DeviceMode mode;
    mode.fields = dm::paper_size | dm::paper_length | dm::paper_width;
    mode.paper_size = dm::paper_user;
    mode.paper_width = 1500;
    mode.paper_length = 1000;
    for (const DestinationInfo& info : {laser(), builtin_pdf_info()}) {
        const DeviceGeometry g = device_geometry(info, mode);
        EXPECT_TRUE(g.media.isEmpty()) << info.name.toStdString();
        EXPECT_EQ(g.sheet_width, 15000);
        EXPECT_EQ(g.sheet_length, 10000);
        const JobOptions options = driver_job_options(info, mode);
        EXPECT_EQ(options.custom_width, 15000);
        EXPECT_EQ(options.custom_length, 10000);
    }
}

TEST(DriverJobOptions, CarryTrayOrientationCopiesAndResolution) {
    DeviceMode mode = driver_defaults(laser());
    // Bin 2 is the second entry of trays, since bins count from 1. The job option takes that
    // tray's PPD keyword and choice, InputSlot and Manual, not the name shown to the user.
    mode.default_source = 2;
    mode.orientation = dm::landscape;
    mode.copies = 3;
    mode.collate = true;
    mode.duplex = dm::duplex_long_edge;
    const JobOptions options = driver_job_options(laser(), mode);
    EXPECT_EQ(options.media, QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(options.tray_option, QStringLiteral("InputSlot"));
    EXPECT_EQ(options.tray_value, QStringLiteral("Manual"));
    EXPECT_TRUE(options.landscape);
    EXPECT_EQ(options.copies, 3);
    EXPECT_TRUE(options.collate);
    EXPECT_EQ(options.resolution, (SpoolerResolution{600, 600}));
    EXPECT_EQ(options.sides, QStringLiteral("two-sided-long-edge"));

    mode.default_source = 0; // the destination's own tray: no option
    EXPECT_TRUE(driver_job_options(laser(), mode).tray_option.isEmpty());
    // The built-in printer makes one file: copies are the engine's.
    EXPECT_EQ(driver_job_options(builtin_pdf_info(), mode).copies, 1);
}

// Bin names have a fixed width of 24 characters. "Alimentazione manuale della carta" is therefore
// cut inside a word, after "de", while the shorter name comes through whole.
TEST(DriverBinNames, AreCutAt24Characters) {
    EXPECT_EQ(driver_bin_names(laser()), (QStringList{QStringLiteral("Cassetto superiore"),
                                                      QStringLiteral("Alimentazione manuale de")}));
}

} // namespace
} // namespace morv
