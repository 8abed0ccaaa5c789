// Two jobs in one process, each with its own report, print status, run memory and printer:
// their prints, interleaved page by page into two documents open at once, give what each
// gives alone.

#include "pagination_demo_fixture.h"

#include "bench/invoice_bench_report.h"
#include "print/print_context.h"
#include "print/report_connection.h"
#include "print/start_printing.h"

namespace morv::test {
namespace {

// What a PDF shows: its text as pdftotext lays it out and each page as an image.
struct shown_pdf {
    QStringList pages;
    std::vector<QImage> images;
};

class TwoJobs : public DemoTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoTest::SetUp());
        g->select_report_printer(g->printer_main);
        bench_database = temp_dir() + QStringLiteral("/bench.db");
        ASSERT_NO_FATAL_FAILURE(make_invoice_database(
            source_dir() + QStringLiteral("/demo/make_demo_db.py"), bench_database,
            {QStringLiteral("40"), QStringLiteral("10")}));
        {
            // The second report is made current while it is built; the first is current
            // again afterwards.
            const current_report_scope first(*g);
            second_job = jobs().create(QStringLiteral("SECONDO"));
            second = std::make_unique<Tglobale>(globale_host::runtime);
            build_invoice_bench_report(*second, bench_database);
            second->file_name = temp_dir() + QStringLiteral("/bench.MRV");
            second->printer_main = QStringLiteral("Morvane PDF");
            give_job_its_own_printer(second->job());
            second->select_report_printer(second->printer_main);
        }
    }
    void TearDown() override {
        second.reset();
        jobs().free(second_job);
        DemoTest::TearDown();
    }

    // A report paginated for its job, its database closed again: printing needs no data.
    static std::unique_ptr<report_print_run> paginated(Tglobale& report) {
        const current_report_scope scope(report);
        report_connection connection(report);
        auto run = std::make_unique<report_print_run>(print_context_of(report));
        run->mode = print_window_mode::without_dialog;
        EXPECT_TRUE(run->paginate(true));
        connection.close(false);
        return run;
    }
    static QString last_pdf(const report_print_run& run) {
        const auto& doc = run.context().printer.last_document();
        return doc ? doc->output_file : QString();
    }
    static QString printed_alone(Tglobale& report) {
        const auto run = paginated(report);
        EXPECT_TRUE(run->print_range(1, run->page_count(), 1));
        return last_pdf(*run);
    }
    shown_pdf shown(const QString& pdf) {
        shown_pdf s{pdf_pages_text(pdf), {}};
        for (int p = 1; p <= s.pages.size(); ++p)
            s.images.push_back(pdf_page_image(pdf, p, 30));
        return s;
    }
    static void expect_same(const shown_pdf& alone, const shown_pdf& together) {
        ASSERT_EQ(together.pages.size(), alone.pages.size());
        for (qsizetype p = 0; p < alone.pages.size(); ++p) {
            EXPECT_EQ(together.pages[p], alone.pages[p]) << "page " << p + 1;
            EXPECT_FALSE(alone.images[std::size_t(p)].isNull());
            EXPECT_TRUE(together.images[std::size_t(p)] == alone.images[std::size_t(p)])
                << "page " << p + 1;
        }
    }

    QString bench_database;
    int second_job = 0;
    std::unique_ptr<Tglobale> second;
};

TEST_F(TwoJobs, PrintsInterleavedPageByPageEqualTheirSoloRuns) {
    const shown_pdf demo_alone = shown(printed_alone(*g));
    const shown_pdf bench_alone = shown(printed_alone(*second));
    ASSERT_GE(demo_alone.pages.size(), 3);
    ASSERT_GE(bench_alone.pages.size(), 3);
    ASSERT_NE(demo_alone.pages.front(), bench_alone.pages.front());

    const auto demo = paginated(*g);
    const auto bench = paginated(*second);
    report_print_run::range_print demo_print(*demo, 1, demo->page_count(), 1);
    report_print_run::range_print bench_print(*bench, 1, bench->page_count(), 1);
    bool demo_left = true, bench_left = true;
    while (demo_left || bench_left) {
        if (demo_left)
            demo_left = demo_print.next();
        if (bench_left)
            bench_left = bench_print.next();
    }
    // Both documents were open side by side until here.
    EXPECT_TRUE(demo->context().printer.Printing());
    EXPECT_TRUE(bench->context().printer.Printing());
    ASSERT_TRUE(demo_print.finish());
    ASSERT_TRUE(bench_print.finish());

    expect_same(demo_alone, shown(last_pdf(*demo)));
    expect_same(bench_alone, shown(last_pdf(*bench)));
    EXPECT_EQ(job_print_status(1), print_status::done);
    EXPECT_EQ(job_print_status(second_job), print_status::done);
    EXPECT_TRUE(script().texts().isEmpty())
        << script().texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(TwoJobs, EachJobKeepsItsOwnStatusRunMemoryAndPrinter) {
    EXPECT_NE(&job_printer(g->job()), &job_printer(second->job()));
    ASSERT_EQ(start_printing(print_context_of(*second), true, print_window_mode::without_dialog), print_status::done);
    ASSERT_EQ(start_printing(print_context_of(*second), true, print_window_mode::without_dialog), print_status::done);
    EXPECT_EQ(job_printer(second->job()).last_document()->title, QStringLiteral("bench.MRV (2)"));
    // The first job has not printed: its status, run counter and printer are untouched.
    EXPECT_EQ(job_print_status(1), print_status::none);
    EXPECT_EQ(run_memory(1).run, 0);
    EXPECT_EQ(run_memory(second_job).run, 2);
    EXPECT_FALSE(Printer().last_document().has_value());

    ASSERT_EQ(start_printing(print_context_of(*g), true, print_window_mode::without_dialog), print_status::done);
    EXPECT_EQ(Printer().last_document()->title, QStringLiteral("prova.MRV (1)"));
    EXPECT_EQ(globale_if_any(), g.get());
    EXPECT_EQ(jobs().current_index, 1);
}

} // namespace
} // namespace morv::test
