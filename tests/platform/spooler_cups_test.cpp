// The CUPS adapter against a private scheduler with two queues: a PPD queue of ours with
// two named input slots (PJL) and two media on a file: device, and a cups-pdf queue.

#include "spooler_test_server.h"

#include "platform/spooler.h"
#include "platform/spooler_cups.h"
#include "support/errors.h"
#include "testkit/testkit.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace morv {
namespace {

using test::CupsTestServer;

// A PDF of n portrait A4 pages.
QString make_pdf(const QString& folder, int pages) {
    // The painter is declared after the writer and so is destroyed first, and both are gone when
    // the function returns, which leaves a finished file for the job.
    const QString path = folder + QStringLiteral("/doc.pdf");
    QPdfWriter writer(path);
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer starts with one page open, so a new one is needed only between pages: 3 pages
        // take 2 calls.
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("pagina %1").arg(i + 1));
    }
    return path;
}

// One scheduler serves the whole suite, so a change to a queue in one test is seen by the later
// ones and must be undone there.
class CupsSpoolerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new CupsTestServer;
        // A server that did not start is left without queues. The failure is reported in SetUp,
        // where it stops each test with the server's reason.
        if (!server_->ok())
            return;
        server_->add_queue(QStringLiteral("trays"),
                           QStringLiteral("file://") + server_->dir() +
                               QStringLiteral("/trays.out"),
                           test::printer_fixture(QStringLiteral("two_trays.ppd")));
        // This queue exists only where cups-pdf can be used; the test that needs it makes the same
        // check and skips.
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
        ASSERT_TRUE(server_->ok()) << server_->why().toStdString();
        // Runs before the test body, so the spoolers created there already talk to the private
        // server.
        env_.set("CUPS_SERVER", server_->socket());
    }
    QString output_file() const { return server_->dir() + QStringLiteral("/trays.out"); }

    static CupsTestServer* server_;
    test::SpoolerEnv env_;
};

CupsTestServer* CupsSpoolerTest::server_ = nullptr;

TEST_F(CupsSpoolerTest, ListsTheQueuesAndTheDefault) {
    CupsSpooler spooler;
    const QStringList names = spooler.destinations();
    // Checks for the name and not the whole list, as the pdf queue may or may not be there.
    EXPECT_TRUE(names.contains(QStringLiteral("trays")));
    EXPECT_EQ(spooler.default_destination(), QStringLiteral("trays"));
}

TEST_F(CupsSpoolerTest, ReadsMediaTraysAndResolutionOfThePpdQueue) {
    CupsSpooler spooler;
    const DestinationInfo info = spooler.info(QStringLiteral("trays"));
    ASSERT_EQ(info.media.size(), 2);
    EXPECT_EQ(info.media[0].name, QStringLiteral("iso_a4_210x297mm"));
    // Sizes are in hundredths of a millimetre. The tolerance of 0.2 mm leaves room for sizes given
    // in whole points: 595 by 842 points come to about 20990 by 29704.
    EXPECT_NEAR(info.media[0].width, 21000, 20);
    EXPECT_NEAR(info.media[0].length, 29700, 20);
    EXPECT_EQ(info.media[1].name, QStringLiteral("na_letter_8.5x11in"));
    EXPECT_GT(info.media[0].left, 0); // the PPD's imageable area leaves a margin
    EXPECT_EQ(info.default_media, 0);
    ASSERT_EQ(info.trays.size(), 2);
    // The name is for display, while the option and value are the pair a job hands back to select
    // the tray, as the job test below does with Tray2.
    EXPECT_EQ(info.trays[0].name, QStringLiteral("Cassetto superiore"));
    EXPECT_EQ(info.trays[0].option, QStringLiteral("InputSlot"));
    EXPECT_EQ(info.trays[0].value, QStringLiteral("Tray1"));
    EXPECT_EQ(info.trays[1].name, QStringLiteral("Cassetto inferiore"));
    EXPECT_EQ(info.default_tray, 0);
    ASSERT_EQ(info.resolutions.size(), 1);
    EXPECT_EQ(info.resolutions[0], (SpoolerResolution{600, 600}));
    EXPECT_TRUE(info.orientation);
    EXPECT_TRUE(info.copies);
}

TEST_F(CupsSpoolerTest, UnknownQueueIsAnError) {
    CupsSpooler spooler;
    EXPECT_THROW(spooler.info(QStringLiteral("nessuna")), Error);
    // Creating a job fails at once for an unknown queue, before there is a document to submit.
    EXPECT_THROW(spooler.create_job(QStringLiteral("nessuna"), QStringLiteral("t"), JobOptions{}),
                 Error);
}

TEST_F(CupsSpoolerTest, JobCarriesTrayMediaOrientationAndCopies) {
    QTemporaryDir folder;
    CupsSpooler spooler;
    JobOptions options;
    // These values differ from the queue's defaults, A4 and the first tray, so a setting that got
    // lost on the way would be noticed.
    options.media = QStringLiteral("na_letter_8.5x11in");
    options.tray_option = QStringLiteral("InputSlot");
    options.tray_value = QStringLiteral("Tray2");
    options.landscape = true;
    options.copies = 2;
    auto job = spooler.create_job(QStringLiteral("trays"), QStringLiteral("prova"), options);
    // The job has its number as soon as it is created; the document follows with submit.
    ASSERT_GT(job->id(), 0);
    job->submit(make_pdf(folder.path(), 3));
    ASSERT_EQ(server_->wait_for_job(job->id()), QStringLiteral("completed"));

    auto attributes = server_->job_attributes(job->id());
    EXPECT_EQ(attributes[QStringLiteral("InputSlot")], QStringLiteral("Tray2"));
    EXPECT_EQ(attributes[QStringLiteral("media")], QStringLiteral("na_letter_8.5x11in"));
    EXPECT_EQ(attributes[QStringLiteral("orientation-requested")], QStringLiteral("landscape"));
    EXPECT_EQ(attributes[QStringLiteral("copies")], QStringLiteral("2"));
    // The queue prints to a file, so the data meant for the printer can be read back. The tray
    // command shows that the choice passed through the filters and was not merely recorded as a
    // job attribute.
    QFile out(output_file());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray data = out.readAll();
    EXPECT_TRUE(data.contains("@PJL SET MEDIASOURCE=TRAY2"));
    EXPECT_FALSE(data.contains("MEDIASOURCE=TRAY1"));
}

TEST_F(CupsSpoolerTest, CancelledJobEndsCancelled) {
    CupsSpooler spooler;
    auto job =
        spooler.create_job(QStringLiteral("trays"), QStringLiteral("annullato"), JobOptions{});
    const int id = job->id();
    job->cancel();
    EXPECT_EQ(server_->wait_for_job(id), QStringLiteral("canceled"));
}

TEST_F(CupsSpoolerTest, JobNeverHandedADocumentIsCancelled) {
    int id = 0;
    {
        CupsSpooler spooler;
        // Nobody keeps the returned job, so it is gone at the end of this statement without a
        // submit. That has to cancel it in the scheduler, or it would stay there waiting for a
        // document.
        id = spooler
                 .create_job(QStringLiteral("trays"), QStringLiteral("dimenticato"), JobOptions{})
                 ->id();
    }
    EXPECT_EQ(server_->wait_for_job(id), QStringLiteral("canceled"));
}

TEST_F(CupsSpoolerTest, QueueRejectingJobsGivesTheSpoolersText) {
    // Changes the shared queue, which later tests also print to, so accepting must be switched on
    // again at the end.
    ASSERT_TRUE(server_->run(QStringLiteral("cupsreject"), {QStringLiteral("trays")}));
    CupsSpooler spooler;
    try {
        spooler.create_job(QStringLiteral("trays"), QStringLiteral("rifiutato"), JobOptions{});
        // Records the failure without leaving the test, so the queue is still restored below.
        ADD_FAILURE() << "the job was accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("not accepting jobs")))
            << e.text().toStdString();
    }
    server_->run(QStringLiteral("cupsaccept"), {QStringLiteral("trays")});
}

TEST_F(CupsSpoolerTest, CupsPdfQueueWritesThePdf) {
    if (!CupsTestServer::cups_pdf_available())
        GTEST_SKIP() << "cups-pdf needs printer-driver-cups-pdf and root";
    QTemporaryDir folder;
    CupsSpooler spooler;
    const DestinationInfo info = spooler.info(QStringLiteral("pdf"));
    EXPECT_TRUE(info.trays.isEmpty());
    EXPECT_TRUE(info.resolutions.contains(SpoolerResolution{600, 600}));
    EXPECT_EQ(info.media[info.default_media].name, QStringLiteral("iso_a4_210x297mm"));

    // The process number makes the title particular to this run, and the output file is looked up
    // by it together with the job number.
    const QString word = QStringLiteral("MorvSpool%1").arg(QCoreApplication::applicationPid());
    auto job =
        spooler.create_job(QStringLiteral("pdf"), word + QStringLiteral(" doc"), JobOptions{});
    job->submit(make_pdf(folder.path(), 2));
    ASSERT_EQ(server_->wait_for_job(job->id()), QStringLiteral("completed"));
    const QString pdf = CupsTestServer::cups_pdf_output(word, job->id());
    ASSERT_FALSE(pdf.isEmpty());
    QProcess info_tool;
    info_tool.start(QStringLiteral("pdfinfo"), {pdf});
    info_tool.waitForFinished();
    // The line break right after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(QString::fromLocal8Bit(info_tool.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    QFile::remove(pdf);
}

TEST(CupsSpoolerWithoutServer, HasNoDestinations) {
    QTemporaryDir folder;
    test::SpoolerEnv env;
    env.set("CUPS_SERVER", folder.path() + QStringLiteral("/nobody.sock"));
    CupsSpooler spooler;
    // Without a server the lists are empty and nothing is thrown; only the question about a named
    // printer is an error.
    EXPECT_TRUE(spooler.destinations().isEmpty());
    EXPECT_TRUE(spooler.default_destination().isEmpty());
    EXPECT_THROW(spooler.info(QStringLiteral("trays")), Error);
}

TEST(CupsDisplayName, JoinsTheInstance) {
    // An empty instance adds no slash to the queue name.
    EXPECT_EQ(cups_display_name(QStringLiteral("laser"), QString()), QStringLiteral("laser"));
    EXPECT_EQ(cups_display_name(QStringLiteral("laser"), QStringLiteral("bozza")),
              QStringLiteral("laser/bozza"));
}

struct custom_media_case {
    const char* name;
    int width; // hundredths of a millimetre
    int length;
    const char* media;
};

class CupsCustomMedia : public ::testing::TestWithParam<custom_media_case> {};

// Hundredths become millimetres with no trailing zeros: 14850 gives 148.5, 21000 gives 210 and
// 10001 gives 100.01. Width comes before length.
TEST_P(CupsCustomMedia, SizesAreWrittenInMillimetresForCups) {
    EXPECT_EQ(cups_custom_media(GetParam().width, GetParam().length),
              QString::fromLatin1(GetParam().media));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CupsCustomMedia,
    ::testing::Values(custom_media_case{"Whole", 15000, 10000, "Custom.150x100mm"},
                      custom_media_case{"HalfMillimetre", 14850, 21000, "Custom.148.5x210mm"},
                      custom_media_case{"Hundredths", 10001, 20099, "Custom.100.01x200.99mm"}),
    [](const ::testing::TestParamInfo<custom_media_case>& info) {
        // The name becomes part of the test's name, so it must be unique and made of letters,
        // digits or underscores.
        return std::string(info.param.name);
    });

} // namespace
} // namespace morv
