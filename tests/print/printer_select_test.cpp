// Selecting printers and trays for a report, on a private scheduler with the tray queue
// and the built-in printer.

#include "print_testing.h"

#include "print/printer.h"
#include "print/printer_select.h"
#include "print_ui/tray_list.h"

#include "model/misure.h"
#include "model/report_settings.h"
#include "testkit/testkit.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::CupsTestServer;
using test::script;

// The name in its installed spelling. Several tests ask for it in capitals and expect this
// spelling back from the printer.
const QString builtin = QStringLiteral("Morvane PDF");

class PrinterSelectTest : public test::TraysQueueTest {};

// Selecting also reloads misure(), so the density follows the printer: 300 for the built-in one,
// then 600 for the queue. Names are matched without regard to case.
TEST_F(PrinterSelectTest, SelectsByDisplayNameAndRefreshesTheMeasures) {
    EXPECT_TRUE(select_printer(QStringLiteral("MORVANE PDF"), true, nullptr));
    EXPECT_EQ(Printer().printer_name(), builtin);
    EXPECT_EQ(misure().printer_dpi_x, 300);
    EXPECT_TRUE(select_printer(QStringLiteral("trays"), true, nullptr));
    EXPECT_EQ(misure().printer_dpi_x, 600);
    EXPECT_TRUE(script().shown().empty());
}

// The built-in printer is selected before each check. Otherwise "trays" would already be current
// and a call that did nothing would pass.
TEST_F(PrinterSelectTest, DefaultEntryAndEmptyNameAreTheRememberedDefault) {
    ASSERT_TRUE(select_printer(builtin, true, nullptr));
    EXPECT_TRUE(select_printer(default_printer_entry(), true, nullptr));
    EXPECT_EQ(Printer().printer_name(), QStringLiteral("trays"));
    ASSERT_TRUE(select_printer(builtin, true, nullptr));
    EXPECT_TRUE(select_printer(QString(), true, nullptr));
    EXPECT_EQ(Printer().printer_name(), QStringLiteral("trays"));
}

// A failed selection leaves the previous printer in place. The second argument decides whether the
// failure is shown: the first call adds a message and the call with false adds none, so the count
// stays at 1.
TEST_F(PrinterSelectTest, PrinterThatIsNotInstalledFailsAndKeepsThePrevious) {
    ASSERT_TRUE(select_printer(builtin, true, nullptr));
    EXPECT_FALSE(select_printer(QStringLiteral("NESSUNA"), true, nullptr));
    EXPECT_EQ(Printer().printer_name(), builtin);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("Impossibile selezionare la stampante <NESSUNA>"));
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Stampante"));
    EXPECT_FALSE(select_printer(QStringLiteral("NESSUNA"), false, nullptr));
    EXPECT_EQ(script().shown().size(), 1u);
}

TEST_F(PrinterSelectTest, FixedPhysicalPageIsWrittenIntoTheSettings) {
    report_settings report;
    // A fixed page is given in tenths of a millimetre, the unit of the device record, so 2100 x
    // 2970 passes unchanged into the record and into misure().
    report.phisical_page_width = 2100;
    report.phisical_page_height = 2970;
    ASSERT_TRUE(select_printer(builtin, true, &report));
    const DeviceMode& mode = *Printer().device_mode();
    // Both size bits must be set, because driver_complete takes the measures from the record just
    // where the bits say so.
    EXPECT_TRUE(mode.has(dm::paper_length) && mode.has(dm::paper_width));
    EXPECT_EQ(mode.paper_width, 2100);
    EXPECT_EQ(mode.paper_length, 2970);
    EXPECT_EQ(misure().printer_paper_width, 2100);
    EXPECT_EQ(misure().printer_paper_height, 2970);
    // Orientation and tray leave the fixed page alone.
    ASSERT_TRUE(apply_orientation_and_tray(false, 2));
    EXPECT_EQ(Printer().device_mode()->paper_length, 2970);
    EXPECT_EQ(Printer().device_mode()->default_source, 2);
}

// The main printer is missing, so the alternative is selected together with its own tray. A
// successful fallback is silent.
TEST_F(PrinterSelectTest, AlternativePrinterWhenTheReportsIsNotInstalled) {
    report_settings report;
    report.printer_main = QStringLiteral("LASER_UFFICIO");
    report.tray_main = QStringLiteral("Cassetto superiore");
    report.printer_alt = QStringLiteral("MORVANE PDF");
    report.tray_alt = QStringLiteral("Cassetto 2");
    EXPECT_TRUE(select_report_printer(report.printer_main, &report));
    EXPECT_EQ(Printer().printer_name(), builtin);
    // The name in use is given as the report spells it, in capitals, while Printer() holds the
    // installed spelling. Compare the two without regard to case.
    EXPECT_EQ(report_printer_in_use(report), QStringLiteral("MORVANE PDF"));
    EXPECT_EQ(report_tray_in_use(report), QStringLiteral("Cassetto 2"));
    EXPECT_EQ(report_tray_number(report_tray_in_use(report), &report), 2);
    EXPECT_TRUE(script().shown().empty());
}

// When both fail, there is a single message and it names the main printer, not the alternative.
// The queue that was current stays selected.
TEST_F(PrinterSelectTest, NeitherPrinterInstalledIsAFailure) {
    report_settings report;
    report.printer_main = QStringLiteral("LASER_UFFICIO");
    report.printer_alt = QStringLiteral("ALTRA");
    EXPECT_FALSE(select_report_printer(report.printer_main, &report));
    EXPECT_EQ(script().texts(),
              QStringList{QStringLiteral("Impossibile selezionare la stampante <LASER_UFFICIO>")});
    EXPECT_EQ(Printer().printer_name(), QStringLiteral("trays"));
}

// An empty name means something else here than in select_printer: there it goes back to the
// remembered default, here it keeps whatever is current. The built-in printer is selected first so
// that the two meanings give different results.
TEST_F(PrinterSelectTest, EmptyNameIsTheCurrentPrinter) {
    ASSERT_TRUE(select_printer(builtin, true, nullptr));
    report_settings report;
    EXPECT_TRUE(select_report_printer(QString(), &report));
    EXPECT_EQ(Printer().printer_name(), builtin);
}

// Tray numbers count from 1, and -1 stands for a tray the printer lacks as well as for a printer
// that is not installed. An empty printer name is looked up on the default printer.
TEST_F(PrinterSelectTest, TrayNumbersByNameIgnoringCase) {
    EXPECT_EQ(tray_number_of(QStringLiteral("trays"), QStringLiteral("CASSETTO SUPERIORE")), 1);
    EXPECT_EQ(tray_number_of(QStringLiteral("trays"), QStringLiteral("Cassetto inferiore")), 2);
    EXPECT_EQ(tray_number_of(QString(), QStringLiteral("Cassetto inferiore")),
              2); // the default printer
    EXPECT_EQ(tray_number_of(builtin, QStringLiteral("cassetto 2")), 2);
    EXPECT_EQ(tray_number_of(builtin, QStringLiteral("Cassetto superiore")), -1);
    EXPECT_EQ(tray_number_of(QStringLiteral("NESSUNA"), QStringLiteral("Cassetto 1")), -1);
    // Looking at other printers leaves the current one alone.
    EXPECT_EQ(Printer().printer_name(), QStringLiteral("trays"));
}

TEST_F(PrinterSelectTest, ReportTrayNumberSaysOnceWhenTheTrayIsUnknown) {
    report_settings report;
    // No tray asked for and a tray not found both give -1, but the first is normal and stays
    // silent. The second warns the user that the default tray will be used.
    EXPECT_EQ(report_tray_number(QString(), &report), -1);
    EXPECT_TRUE(script().shown().empty());
    EXPECT_EQ(report_tray_number(QStringLiteral("Cassetto inferiore"), &report), 2);
    EXPECT_EQ(report_tray_number(QStringLiteral("Vassoio 9"), &report), -1);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("Impossibile identificare il cassetto carta richiesto\r\n"
                             "Viene utilizzato il cassetto default"));
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Stampante"));
}

// Row 0 is an empty entry that stands for no particular tray, so two trays make three rows and the
// row of a tray equals its number.
TEST_F(PrinterSelectTest, TrayListKeepsTheChoiceWhenItCan) {
    QComboBox combo;
    fill_tray_list(QStringLiteral("trays"), combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QString());
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Cassetto superiore"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Cassetto inferiore"));
    combo.setCurrentIndex(2);
    // Refilling keeps the choice by its text, not by its row. The default entry leads to the same
    // queue, so "Cassetto inferiore" is found again. The built-in printer also fills three rows
    // but has no tray of that name, so the choice drops to the empty row 0.
    fill_tray_list(default_printer_entry(), combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Cassetto inferiore"));
    fill_tray_list(builtin, combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(script().cursor(), Cursor::arrow);
}

// The bin has to be remembered before the first new tray is written. The record holds bin 1 when
// tray 2 is applied, so 1 is kept; saved afterwards, it would be 2 and the default would be lost.
// Tray -1 later brings bin 1 back.
TEST_F(PrinterSelectTest, DefaultBinIsRememberedAtTheFirstApply) {
    EXPECT_EQ(remembered_default_bin(), -1);
    ASSERT_TRUE(apply_orientation_and_tray(true, 2));
    EXPECT_EQ(remembered_default_bin(), 1);
    EXPECT_EQ(Printer().device_mode()->orientation, dm::landscape);
    ASSERT_TRUE(apply_orientation_and_tray(false, -1));
    EXPECT_EQ(Printer().device_mode()->default_source, 1);
    EXPECT_EQ(Printer().device_mode()->orientation, dm::portrait);
}

TEST_F(PrinterSelectTest, ApplyingWithoutSettingsSaysSo) {
    // Orientation 9 is refused by the driver, which leaves the printer selected but without a
    // record. There is then nothing to write orientation and tray into, so applying them fails
    // with a message.
    DeviceMode refused;
    refused.fields = dm::orientation;
    refused.orientation = 9;
    Printer().SetPrinter(QStringLiteral("trays"), QString(), QString(), refused);
    EXPECT_FALSE(apply_orientation_and_tray(true, 1));
    ASSERT_EQ(script().texts(), QStringList{QStringLiteral(
                                    "Errore durante l'impostazione avanzata della stampante")});
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Stampante"));
}

// No scheduler running and no built-in printer: nothing can be selected.
class PrinterWithoutScheduler : public test::PrinterTest {};

TEST_F(PrinterWithoutScheduler, APrinterThatCannotBeSelectedIsReportedOnceUntilOneIs) {
    without_builtin_printer();
    report_settings report;
    report.printer_main = QStringLiteral("LASER_UFFICIO");
    const QString message = QStringLiteral("Impossibile selezionare la stampante <LASER_UFFICIO>");
    // Loading the report selects its printer; printing it selects it again.
    EXPECT_FALSE(select_report_printer(report.printer_main, &report));
    // The same failure a second time returns false again but adds no message, so loading and then
    // printing a report does not tell the user twice.
    EXPECT_FALSE(select_report_printer(report.printer_main, &report));
    EXPECT_EQ(script().texts(), QStringList{message});

    // Once a printer could be selected, a new failure is news again.
    env_.unset("MORVANE_PDF_PRINTER");
    // The printer is reset after the environment changes, so that the built-in printer can be
    // found again. The successful selection that follows is what lets the next failure be shown,
    // giving two messages in all.
    reset_printer();
    EXPECT_TRUE(select_report_printer(builtin, &report));
    EXPECT_FALSE(select_report_printer(report.printer_main, &report));
    EXPECT_EQ(script().texts(), (QStringList{message, message}));
}

} // namespace
} // namespace morv
