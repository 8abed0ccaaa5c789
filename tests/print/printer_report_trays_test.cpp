// The printer and trays a report prints with, end to end: the print run on a private
// scheduler's two-tray queue, the tray read back from the job CUPS recorded.

#include "composition_fixture.h"

#include "print/open_print_window.h"
#include "print/printer_select.h"

namespace morv::test {
namespace {

const QString tray_message = QStringLiteral(
    "Impossibile identificare il cassetto carta richiesto\r\nViene utilizzato il cassetto default");

// One scheduler serves the whole suite and its queue prints to /dev/null, so jobs run to
// completion with no device and their attributes can be read back afterwards.
class ReportTrays : public CompositionTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<CupsTestServer>();
        // A scheduler that did not start gets no queue. The suite goes on to SetUp, where the
        // assertion fails each test with the server's own reason.
        if (!server_->ok())
            return;
        server_->add_queue(QStringLiteral("trays"), QStringLiteral("file:///dev/null"),
                           printer_fixture(QStringLiteral("two_trays.ppd")));
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        CompositionTest::SetUp();
        ASSERT_TRUE(server_->ok()) << server_->why().toStdString();
        use_cups(*server_);
        remember_default_printer();
    }

    // One line on each of the logical pages, one physical page each.
    void logical_pages_of_one_line(int count) {
        g->logical_page_count = count;
        for (int n = 1; n <= count; ++n) {
            // create is given no page number, so page n is made current first. The new record is
            // then looked up on that same page by its position.
            the_job().current_page_index = n;
            logical_page(n).section(1)->height = 20;
            logical_page(n).section(1)->group_height = 20;
            const int position = objects_manager().create(kind::variabile, 1, 0, 0);
            record_at(logical_page(n), position)->set_bounds(px(1), px(1), px(10), px(0.5));
        }
        // The loop leaves the last page current, so the job is put back on page 1 before anything
        // prints.
        the_job().current_page_index = 1;
        one_record_per_logical_page();
    }

    // Prints every page at once on the report's printer; the tray of each job sent.
    QStringList print_and_read_trays(int documents) {
        EXPECT_TRUE(g->select_report_printer(g->printer_main));
        EXPECT_EQ(open_print_window(*g, 2), print_status::done);
        QStringList trays;
        const auto& last = Printer().last_document();
        EXPECT_TRUE(last.has_value());
        // The expectation above does not stop the function, and a gtest ASSERT cannot be used
        // where a value is returned. This return keeps the empty optional from being dereferenced.
        if (!last)
            return trays;
        // Only the last job is known, so the earlier ones are counted back from it: with last job
        // 7 and three documents, jobs 5, 6 and 7 are read. This holds because nothing else prints
        // on this private scheduler.
        for (int job = last->job_id - documents + 1; job <= last->job_id; ++job) {
            EXPECT_EQ(server_->wait_for_job(job), QStringLiteral("completed"));
            trays << server_->job_attributes(job)[QStringLiteral("InputSlot")];
        }
        return trays;
    }

    // The suite owns the server and releases it in TearDownTestSuite, so it does not live on until
    // static destruction.
    static inline std::unique_ptr<CupsTestServer> server_;
};

// Printer and tray change together: the tray comes from tray_alt, not from tray_main, though the
// queue has a tray of that name too. "TRAYS" finds the queue "trays" because case is ignored, and
// falling back shows no message.
TEST_F(ReportTrays, AReportWhosePrinterIsMissingPrintsOnItsAlternativeWithItsTray) {
    logical_pages_of_one_line(1);
    g->printer_main = QStringLiteral("LASER_UFFICIO");
    g->tray_main = QStringLiteral("Cassetto superiore");
    g->printer_alt = QStringLiteral("TRAYS");
    g->tray_alt = QStringLiteral("Cassetto inferiore");
    EXPECT_EQ(print_and_read_trays(1), QStringList{QStringLiteral("Tray2")});
    EXPECT_EQ(Printer().last_document()->printer, QStringLiteral("trays"));
    EXPECT_TRUE(script().texts().isEmpty())
        << script().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ReportTrays, AProfileTrayThePrinterLacksSaysSoOnceAndTakesTheDefaultTray) {
    // Portrait, landscape, portrait: three documents, each with the missing tray.
    logical_pages_of_one_line(3);
    // The change of orientation is what splits the run into separate jobs.
    logical_page(2).landscape = true;
    for (int n = 1; n <= 3; ++n) {
        cl_print_profile& profile = logical_page(n).current_profile();
        profile.device_mode = 2;
        profile.profile_tray = QStringLiteral("Cassetto nove");
    }
    g->printer_main = QStringLiteral("TRAYS");
    EXPECT_EQ(
        print_and_read_trays(3),
        (QStringList{QStringLiteral("Tray1"), QStringLiteral("Tray1"), QStringLiteral("Tray1")}));
    // Three documents lack the tray, yet the user reads about it one time.
    EXPECT_EQ(script().texts(), QStringList{tray_message});
}

// Here the report names a tray of its own, so the missing profile tray gives way to that one,
// Tray2, and not to the printer's default Tray1 as in the test above. The message is still shown
// once.
TEST_F(ReportTrays, AProfileTrayThePrinterLacksFallsBackToTheReportsTray) {
    logical_pages_of_one_line(2);
    logical_page(2).landscape = true;
    for (int n = 1; n <= 2; ++n) {
        cl_print_profile& profile = logical_page(n).current_profile();
        profile.device_mode = 2;
        profile.profile_tray = QStringLiteral("Cassetto nove");
    }
    g->printer_main = QStringLiteral("TRAYS");
    g->tray_main = QStringLiteral("Cassetto inferiore");
    EXPECT_EQ(print_and_read_trays(2),
              (QStringList{QStringLiteral("Tray2"), QStringLiteral("Tray2")}));
    EXPECT_EQ(script().texts(), QStringList{tray_message});
}

} // namespace
} // namespace morv::test
