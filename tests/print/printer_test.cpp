// The printer list, the selection and the measures of TPrinter, on the built-in printer.

#include "print_testing.h"

#include "print/printer.h"
#include "print/printer_errors.h"
#include "print_ui/printer_properties_dialog.h"

#include "model/misure.h"
#include "testkit/testkit.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::script;

// Installed spelling of the built-in printer's name, the sole entry of the list in these tests
// unless a test removes it or adds a device.
const QString builtin = QStringLiteral("Morvane PDF");

// Runs f and gives the EPrinter text it raised (empty when it raised none).
template <class F> QString printer_error(F&& f) {
    // Only EPrinter is turned into text. Another exception passes through to gtest and fails the
    // test, so it cannot be mistaken for "nothing raised".
    try {
        f();
    } catch (const EPrinter& e) {
        return e.text();
    }
    return {};
}

class TPrinterTest : public test::PrinterTest {};

TEST_F(TPrinterTest, WithoutCupsTheBuiltinPrinterIsTheListAndTheDefault) {
    TPrinter& printer = Printer();
    EXPECT_EQ(printer.GetPrinters(), QStringList{builtin});
    EXPECT_EQ(printer.GetPrinterIndex(), 0);
    EXPECT_EQ(printer.current_device_name(), builtin);
    // The lookup ignores case and gives back the installed spelling. A name that is not in the
    // list gives an empty string and no exception.
    EXPECT_EQ(printer.GetDeviceOfName(QStringLiteral("MORVANE PDF")), builtin);
    EXPECT_EQ(printer.GetDeviceOfName(QStringLiteral("altra")), QString());
    // The port and TPrinter are one object, so code that goes through printer_port() sees the
    // selection made here.
    EXPECT_EQ(&printer_port(), &printer);
}

// With nothing installed, GetPrinterIndex and BeginDoc raise EPrinter, while printer_index,
// printer_name and physical_page_px answer with -1, an empty name and an empty size. Callers that
// must not throw need the second group.
TEST_F(TPrinterTest, NoPrinterInstalled) {
    without_builtin_printer();
    TPrinter& printer = Printer();
    EXPECT_TRUE(printer.GetPrinters().isEmpty());
    EXPECT_EQ(printer_error([&] { printer.GetPrinterIndex(); }), printer_text::no_default());
    EXPECT_EQ(printer.printer_index(), -1);
    EXPECT_EQ(printer.printer_name(), QString());
    EXPECT_EQ(printer.physical_page_px(), QSize());
    EXPECT_EQ(printer_error([&] { printer.BeginDoc(); }), printer_text::no_default());
    EXPECT_FALSE(printers_installed(true));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, QStringLiteral("Nessuna stampante installata nel sistema"));
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
}

TEST_F(TPrinterTest, IndexBeyondTheListIsRefused) {
    TPrinter& printer = Printer();
    // The list has one entry, so 1 is the first index past its end. On the negative side -1 is
    // accepted and means the default printer, which makes -2 the first one refused. A refused
    // index leaves the selection at 0.
    for (int index : {1, 5, -2})
        EXPECT_EQ(printer_error([&] { printer.SetPrinterIndex(index); }),
                  printer_text::index_out_of_range())
            << index;
    EXPECT_EQ(printer.GetPrinterIndex(), 0);
    printer.SetPrinterIndex(-1);
    EXPECT_EQ(printer.GetPrinterIndex(), 0);
}

// Selecting an unknown device does not raise. It is added to the list as "name on port" and
// becomes current at index 1, and the trouble shows later: opening a handle finds it not valid,
// and orientation cannot be set without a record.
TEST_F(TPrinterTest, UnknownDeviceIsAppendedAndIsNotValid) {
    TPrinter& printer = Printer();
    printer.SetPrinter(QStringLiteral("fantasma"), QString(), QStringLiteral("lpt9"), std::nullopt);
    EXPECT_EQ(printer.GetPrinters().last(), QStringLiteral("fantasma on lpt9"));
    EXPECT_EQ(printer.GetPrinterIndex(), 1);
    EXPECT_FALSE(printer.device_mode());
    EXPECT_EQ(printer_error([&] { printer.GetHandle(); }), printer_text::not_valid());
    EXPECT_EQ(printer_error([&] { printer.SetOrientation(true); }), printer_text::not_supported());
}

TEST_F(TPrinterTest, ReselectingTheCurrentPrinterKeepsItsRecord) {
    TPrinter& printer = Printer();
    PrinterSelection s = printer.GetPrinter();
    ASSERT_TRUE(s.mode);
    // The selection is edited on the side and reaches the printer when SetPrinter hands it back.
    // Choosing index 0 again, already the current one, must not replace that record, or the user's
    // settings would be lost.
    s.mode->orientation = dm::landscape;
    printer.SetPrinter(s.device, s.driver, s.port, s.mode);
    printer.SetPrinterIndex(0);
    ASSERT_TRUE(printer.device_mode());
    EXPECT_EQ(printer.device_mode()->orientation, dm::landscape);
    // Selecting by name again with no record asks the driver for its own.
    printer.SetPrinterByName(builtin, std::nullopt);
    EXPECT_EQ(printer.device_mode()->orientation, dm::portrait);
}

// A refused record is dropped without an exception and the printer stays selected. Settings can
// then no longer be changed, but density and paper size can still be read.
TEST_F(TPrinterTest, RecordTheDriverRefusesLeavesNoRecord) {
    TPrinter& printer = Printer();
    DeviceMode refused;
    refused.fields = dm::orientation;
    refused.orientation = 7;
    printer.SetPrinter(builtin, QString(), QString(), refused);
    EXPECT_FALSE(printer.device_mode());
    EXPECT_EQ(printer_error([&] { printer.SetOrientation(true); }), printer_text::not_supported());
    // Sizes and density then come from the device.
    EXPECT_EQ(printer.GetPixelsPerInchX(), 300);
    EXPECT_EQ(printer.GetPaperWidth(), 2100);
    EXPECT_EQ(printer.GetPaperHeight(), 2970);
}

TEST_F(TPrinterTest, MeasuresOfTheDefaultRecord) {
    TPrinter& printer = Printer();
    EXPECT_EQ(printer.GetPixelsPerInchX(), 300);
    EXPECT_EQ(printer.GetPixelsPerInchY(), 300);
    EXPECT_EQ(printer.GetPaperWidth(), 2100);
    EXPECT_EQ(printer.GetPaperHeight(), 2970);
    // Page width and height are the printable area, physical_page_px the whole sheet: 2480 less 50
    // pixels on each side is 2380, and 3508 less 100 is 3408. Paper width and height are in tenths
    // of a millimetre.
    EXPECT_EQ(printer.GetPageWidth(), 2380);
    EXPECT_EQ(printer.GetPageHeight(), 3408);
    EXPECT_EQ(printer.physical_page_px(), QSize(2480, 3508));
    EXPECT_EQ(printer.Capabilities(), (PrinterCapabilities{false, true, false}));
    EXPECT_FALSE(printer.Fonts().isEmpty());
}

TEST_F(TPrinterTest, RecordWith600DpiNeedsNoDevice) {
    TPrinter& printer = Printer();
    PrinterSelection s = printer.GetPrinter();
    s.mode->print_quality = 600;
    s.mode->y_resolution = 600;
    printer.SetPrinter(s.device, s.driver, s.port, s.mode);
    EXPECT_EQ(printer.cache().dpi_x, 600);
    EXPECT_EQ(printer.cache().dpi_y, 600);
    // Worked out afresh at 600 dpi: 21000 * 600 / 2540 rounds to 4961, less 100 pixels on each
    // side is 4761. Doubling the 300 dpi width of 2380 would give 4760.
    EXPECT_EQ(printer.GetPageWidth(), 4761);
}

TEST_F(TPrinterTest, OrientationTurnsThePageAndDropsTheHandle) {
    TPrinter& printer = Printer();
    // A handle is opened first so that there is one to drop. One opened for the old orientation
    // would describe the wrong page, so the change puts the printer back to no_handle.
    printer.GetHandle();
    printer.SetOrientation(true);
    EXPECT_EQ(printer.state(), TPrinter::State::no_handle);
    EXPECT_EQ(printer.physical_page_px(), QSize(3508, 2480));
    // The paper code's size does not turn.
    EXPECT_EQ(printer.GetPaperWidth(), 2100);
}

TEST_F(TPrinterTest, PageSizeAsksWriteTheirTraces) {
    // The log has to exist before the measures are asked for, so that the traces written on the
    // way are caught.
    test::TraceLog log;
    TPrinter& printer = Printer();
    printer.GetPageWidth();
    printer.GetPageHeight();
    const QStringList notes = log.notes();
    EXPECT_TRUE(notes.contains(QStringLiteral("GetPageWidth: GetPageWidth = 2380")));
    EXPECT_TRUE(notes.contains(QStringLiteral("GetPageHeight: GetPageHeight = 3408")));
    EXPECT_TRUE(
        notes.contains(QStringLiteral("print_functions.SetMM(): width/height = 2100/2970 mm")));
}

TEST_F(TPrinterTest, MeasuresOfTheModelReadThePrinter) {
    Printer();
    Tmisure m;
    // The model's measures are filled through the printer, so a fresh Tmisure must arrive at the
    // same density and paper size that TPrinter reports for the default record.
    m.read_printer(QString());
    EXPECT_EQ(m.printer_dpi_x, 300);
    EXPECT_EQ(m.printer_paper_width, 2100);
    EXPECT_EQ(m.printer_paper_height, 2970);
}

TEST_F(TPrinterTest, PropertySheetChangesTheRecordAndTheCache) {
    TPrinter& printer = Printer();
    // The handler stands in for the user and finds the boxes by object name. Those names are a
    // contract with the dialog: findChild returns null for a renamed box, and the call on it would
    // crash the test.
    script().push_dialog([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("media"))->setCurrentIndex(1);
        dialog.findChild<QComboBox*>(QStringLiteral("orientation"))->setCurrentIndex(1);
        dialog.findChild<QComboBox*>(QStringLiteral("resolution"))->setCurrentIndex(1);
        dialog.findChild<QComboBox*>(QStringLiteral("tray"))->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(printer.ShowAdvancedProperties());
    const DeviceMode& mode = *printer.device_mode();
    // Row 1 of each box is the second choice: Letter with code 1, landscape, 600 dpi and bin 2.
    // The paper width shows that the cached measures were renewed too, since 215.9 mm is 2159
    // tenths.
    EXPECT_EQ(mode.paper_size, 1);
    EXPECT_EQ(mode.orientation, dm::landscape);
    EXPECT_EQ(mode.default_source, 2);
    EXPECT_EQ(printer.GetPaperWidth(), 2159);
    EXPECT_EQ(printer.GetPixelsPerInchX(), 600);
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().caption, builtin);

    // This has to be a copy. A reference like mode above would follow the printer's record, and
    // the comparison after the cancelled sheet could not fail.
    const DeviceMode before = *printer.device_mode();
    EXPECT_FALSE(printer.ShowAdvancedProperties()); // no handler: the sheet is cancelled
    EXPECT_EQ(*printer.device_mode(), before);
}

// The sheet cannot open for a device that does not exist, so the user gets an error box captioned
// with the device name and the call returns false. Just the start of the text is compared, which
// leaves its ending free to vary.
TEST_F(TPrinterTest, PropertySheetOfAPrinterThatCannotOpenSaysSo) {
    TPrinter& printer = Printer();
    printer.SetPrinter(QStringLiteral("fantasma"), QString(), QString(), std::nullopt);
    EXPECT_FALSE(printer.ShowAdvancedProperties());
    ASSERT_EQ(script().shown().size(), 1u);
    const ShownMessage& m = script().shown()[0];
    EXPECT_EQ(m.kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(m.caption, QStringLiteral("fantasma"));
    EXPECT_TRUE(m.text.startsWith(
        QStringLiteral("Impossibile aprire la pagina delle impostazioni avanzate")));
}

} // namespace
} // namespace morv
