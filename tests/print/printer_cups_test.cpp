// Printing through Printer to a private CUPS scheduler: a PPD queue of ours with two
// named trays (PJL) and two media on a file: device, and a cups-pdf queue. What arrived is
// read from what CUPS recorded: the job's attributes, the output file, the PDF.

#include "print_testing.h"

#include "print/printer.h"
#include "print/printer_errors.h"
#include "print/printer_select.h"

#include "model/report_settings.h"

#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::CupsTestServer;

// One scheduler serves the whole suite, because starting it for each test is not needed: the
// printer and its memory are renewed in SetUp instead. The "trays" queue writes into a file of the
// server's folder, so a test can look at the very bytes the device received. Whatever a test
// changes at the scheduler itself stays for the tests after it and has to be put back.
class PrinterCupsTest : public test::PrinterTest {
protected:
    static void SetUpTestSuite() {
        server_ = new CupsTestServer;
        // The failed server is kept, since SetUp asks it for the reason.
        if (!server_->ok())
            return;
        server_->add_queue(QStringLiteral("trays"), QStringLiteral("file://") + output_file(),
                           test::printer_fixture(QStringLiteral("two_trays.ppd")));
        // The tests of the "pdf" queue check this same condition and skip themselves when it does
        // not hold.
        if (CupsTestServer::cups_pdf_available())
            server_->add_queue(QStringLiteral("pdf"), QStringLiteral("cups-pdf:/"),
                               QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
        server_->set_default(QStringLiteral("trays"));
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // The base class points the printer layer at a socket without a scheduler, so use_cups()
        // has to come after it. A fatal failure in between keeps the test body from running.
        test::PrinterTest::SetUp();
        ASSERT_TRUE(server_->ok()) << server_->why().toStdString();
        use_cups(*server_);
    }
    static QString output_file() { return server_->dir() + QStringLiteral("/trays.out"); }

    // Prints n pages and returns the job's number once CUPS has accepted it.
    int print_pages(int pages, const QString& title) {
        TPrinter& printer = Printer();
        printer.Title = title;
        printer.BeginDoc();
        // BeginDoc() has already opened page 1, so NewPage() is called from the second page on: 3
        // pages take two calls.
        for (int i = 1; i <= pages; ++i) {
            if (i > 1)
                printer.NewPage();
            printer.GetCanvas().painter().drawText(200, 300, QStringLiteral("pagina %1").arg(i));
        }
        printer.EndDoc();
        return printer.last_document()->job_id;
    }

    static CupsTestServer* server_;
};

CupsTestServer* PrinterCupsTest::server_ = nullptr;

TEST_F(PrinterCupsTest, QueuesComeFirstAndTheSchedulersDefaultIsSelected) {
    TPrinter& printer = Printer();
    const QStringList names = printer.GetPrinters();
    EXPECT_EQ(names.last(), QStringLiteral("Morvane PDF"));
    EXPECT_TRUE(names.contains(QStringLiteral("trays")));
    EXPECT_EQ(printer.printer_name(), QStringLiteral("trays"));
    // use_cups() has emptied the remembered values and this test does not fill them itself, so the
    // name has to come from the printer layer.
    EXPECT_EQ(remembered_default_printer(), QStringLiteral("trays"));
    EXPECT_EQ(printer.bin_names(), (QStringList{QStringLiteral("Cassetto superiore"),
                                                QStringLiteral("Cassetto inferiore")}));
    EXPECT_EQ(printer.GetPixelsPerInchX(), 600);
}

TEST_F(PrinterCupsTest, TrayMediaOrientationAndPagesArrive) {
    // The queue is called "trays"; capitals must find it too, as mixed case must find the tray
    // below.
    ASSERT_TRUE(select_printer(QStringLiteral("TRAYS"), true, nullptr));
    TPrinter& printer = Printer();
    // The selection is read, its mode edited and the whole handed back, so device, driver and port
    // stay as selected. The paper is set before orientation and tray, and the media checked below
    // shows that the later call keeps it.
    PrinterSelection s = printer.GetPrinter();
    s.mode->paper_size = 1; // Letter
    printer.SetPrinter(s.device, s.driver, s.port, s.mode);
    const int bin = tray_number_of(QStringLiteral("trays"), QStringLiteral("cassetto INFERIORE"));
    // Trays count from 1 in the order of bin_names(), so "Cassetto inferiore", the second name, is
    // 2.
    EXPECT_EQ(bin, 2);
    ASSERT_TRUE(apply_orientation_and_tray(true, bin));

    const int job = print_pages(3, QStringLiteral("Cassetto due"));
    ASSERT_GT(job, 0);
    // Attributes and output file are read after the job has completed; before that the sheet count
    // and the file could be partial.
    ASSERT_EQ(server_->wait_for_job(job), QStringLiteral("completed"));
    auto attributes = server_->job_attributes(job);
    EXPECT_EQ(attributes[QStringLiteral("InputSlot")], QStringLiteral("Tray2"));
    EXPECT_EQ(attributes[QStringLiteral("orientation-requested")], QStringLiteral("landscape"));
    EXPECT_EQ(attributes[QStringLiteral("media")], QStringLiteral("na_letter_8.5x11in"));
    EXPECT_EQ(attributes[QStringLiteral("job-media-sheets-completed")], QStringLiteral("3"));
    EXPECT_EQ(attributes[QStringLiteral("printer-resolution")], QStringLiteral("600dpi"));

    QFile out(output_file());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray data = out.readAll();
    // The tray is looked for in the device's data as well: the attribute shows what was asked of
    // CUPS, this line what the filter made of it.
    EXPECT_TRUE(data.contains("@PJL SET MEDIASOURCE=TRAY2"));
    EXPECT_TRUE(data.contains("%%Pages: 3"));
}

TEST_F(PrinterCupsTest, DefaultBinOfTheDriverIsTheFirstTray) {
    TPrinter& printer = Printer();
    // A tray of -1 asks for the driver's default, which is resolved to tray 1 and remembered. The
    // paper is left alone and arrives as A4, 2100 tenths of a millimetre wide.
    ASSERT_TRUE(apply_orientation_and_tray(false, -1));
    EXPECT_EQ(remembered_default_bin(), 1);
    const int job = print_pages(1, QStringLiteral("Cassetto uno"));
    ASSERT_EQ(server_->wait_for_job(job), QStringLiteral("completed"));
    auto attributes = server_->job_attributes(job);
    EXPECT_EQ(attributes[QStringLiteral("InputSlot")], QStringLiteral("Tray1"));
    EXPECT_EQ(attributes[QStringLiteral("orientation-requested")], QStringLiteral("portrait"));
    EXPECT_EQ(attributes[QStringLiteral("media")], QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(printer.GetPaperWidth(), 2100);
}

TEST_F(PrinterCupsTest, AbortCancelsTheJobAtTheSpooler) {
    TPrinter& printer = Printer();
    printer.BeginDoc();
    // BeginDoc() has already created the job at the spooler, so it has a number before any page is
    // finished. The number is taken before Abort(), while the document is still the current one.
    const int job = printer.current_job_id();
    ASSERT_GT(job, 0);
    printer.Abort();
    EXPECT_EQ(server_->wait_for_job(job), QStringLiteral("canceled"));
}

TEST_F(PrinterCupsTest, RefusedJobIsAnErrorWithTheSpoolersText) {
    ASSERT_TRUE(server_->run(QStringLiteral("cupsreject"), {QStringLiteral("trays")}));
    TPrinter& printer = Printer();
    // The text is collected and checked later, so that the queue accepts jobs again before any
    // expectation is tested; the scheduler is shared with the other tests. If BeginDoc() does not
    // throw, the text stays empty and the check for the spooler's words fails.
    QString text;
    try {
        printer.BeginDoc();
    } catch (const EPrinter& e) {
        text = e.text();
    }
    server_->run(QStringLiteral("cupsaccept"), {QStringLiteral("trays")});
    EXPECT_TRUE(text.contains(QLatin1String("not accepting jobs"))) << text.toStdString();
    EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterCupsTest, CupsPdfQueueMakesThePdfWithAllPages) {
    if (!CupsTestServer::cups_pdf_available())
        GTEST_SKIP() << "cups-pdf needs printer-driver-cups-pdf and root";
    ASSERT_TRUE(select_printer(QStringLiteral("pdf"), true, nullptr));
    TPrinter& printer = Printer();
    printer.SetOrientation(true);
    // The process id goes into the title, by which the PDF is looked up afterwards, so the output
    // of another run is not taken for this one.
    const QString word = QStringLiteral("MorvPrint%1").arg(QCoreApplication::applicationPid());
    const int job = print_pages(4, word + QStringLiteral(" orizzontale"));
    ASSERT_EQ(server_->wait_for_job(job), QStringLiteral("completed"));
    EXPECT_EQ(server_->job_attributes(job)[QStringLiteral("orientation-requested")],
              QStringLiteral("landscape"));
    const QString pdf = CupsTestServer::cups_pdf_output(word, job);
    ASSERT_FALSE(pdf.isEmpty());
    const test::PdfInfo info = test::pdfinfo(pdf);
    QFile::remove(pdf);
    EXPECT_EQ(info.pages, 4);
    // The landscape pages are turned onto the A4 sheet.
    EXPECT_NEAR(info.width, 595, 1);
    EXPECT_NEAR(info.height, 842, 1);
}

// A report that fixes a size no paper names: the queue gets that size as a custom media.
TEST_F(PrinterCupsTest, AReportsOwnSizeReachesTheQueueAsACustomMedia) {
    report_settings report;
    // Report sizes are in tenths of a millimetre: 1500 x 1000 becomes "Custom.150x100mm".
    report.phisical_page_width = 1500;
    report.phisical_page_height = 1000;
    ASSERT_TRUE(select_printer(QStringLiteral("TRAYS"), true, &report));
    const int job = print_pages(1, QStringLiteral("Misura propria"));
    ASSERT_EQ(server_->wait_for_job(job), QStringLiteral("completed"));
    EXPECT_EQ(server_->job_attributes(job)[QStringLiteral("media")],
              QStringLiteral("Custom.150x100mm"));
}

TEST_F(PrinterCupsTest, CupsPdfQueueMakesPagesOfTheReportsOwnSize) {
    if (!CupsTestServer::cups_pdf_available())
        GTEST_SKIP() << "cups-pdf needs printer-driver-cups-pdf and root";
    report_settings report;
    // 1000 tenths of a millimetre are 100 mm, and 100 / 25.4 * 72 gives the 283.5 points expected
    // below; 1500 gives 425.2 in the same way.
    report.phisical_page_width = 1000;
    report.phisical_page_height = 1500;
    ASSERT_TRUE(select_printer(QStringLiteral("pdf"), true, &report));
    const QString word = QStringLiteral("MorvMisura%1").arg(QCoreApplication::applicationPid());
    const int job = print_pages(2, word + QStringLiteral(" cartolina"));
    ASSERT_EQ(server_->wait_for_job(job), QStringLiteral("completed"));
    const QString pdf = CupsTestServer::cups_pdf_output(word, job);
    ASSERT_FALSE(pdf.isEmpty());
    const test::PdfInfo info = test::pdfinfo(pdf);
    QFile::remove(pdf);
    EXPECT_EQ(info.pages, 2);
    // 100 x 150 mm in points.
    EXPECT_NEAR(info.width, 283.5, 1);
    EXPECT_NEAR(info.height, 425.2, 1);
}

} // namespace
} // namespace morv
