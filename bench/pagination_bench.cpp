// The demo invoice report over a generated database: pagination alone, or pagination and
// PDF output on the built-in printer. Prints pages per second, records per second and the
// process's peak memory.
//
//   bench_pagination DATABASE [--pdf] [--runs N] [--layout demo|invoice]
//
// The demo layout is the demo report; the invoice layout is the invoice benchmark's.
//
// DATABASE holds customers, invoices and lines (demo/make_demo_db.py or the invoice
// benchmark's gen_bench_db.py).

#include "demo/demo_report.h"
#include "invoice_bench_report.h"

#include "data/data_layer.h"
#include "formula/formula_engine.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "objects/object_records.h"
#include "print/print_layer.h"
#include "print/print_run.h"
#include "print/printer.h"
#include "print/report_connection.h"
#include "support/console_interaction.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes. It is a high-water mark
// that does not fall, so with --runs 3 the third figure still includes the peak of the first two
// runs.
double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before the application and the report, so it is destroyed after them and its folder
    // is still there while they shut down. The variable below is set before the print layer is
    // installed.
    QTemporaryDir output;
    qputenv("MORVANE_PDF_DIR", output.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "uso: bench_pagination DATABASE [--pdf] [--runs N] [--layout demo|invoice]\n");
        return 1;
    }
    const bool pdf = args.contains(QStringLiteral("--pdf"));
    const int runs_at = int(args.indexOf(QStringLiteral("--runs")));
    // indexOf gives -1 when the option is absent, and position 0 is the program name, hence the
    // test for > 0. A --runs with nothing after it means one run; a value that is not a number
    // converts to 0, and then no run is made and the status is still 0.
    const int runs = runs_at > 0 && runs_at + 1 < args.size() ? args[runs_at + 1].toInt() : 1;

    using namespace morv;
    set_ui(std::make_unique<ConsoleInteraction>());
    install_print_layer();
    install_data_layer();
    install_formula_engine();
    install_report_file_format();
    designer_process_startup();
    Tglobale g(globale_host::runtime);
    const int layout_at = int(args.indexOf(QStringLiteral("--layout")));
    // Any value other than the exact word "invoice" selects the demo layout, a misspelt one
    // included.
    const bool invoice_layout = layout_at > 0 && layout_at + 1 < args.size() &&
                                args[layout_at + 1] == QStringLiteral("invoice");
    if (invoice_layout)
        build_invoice_bench_report(g, QFileInfo(args[1]).absoluteFilePath());
    else
        build_demo_report(g, QFileInfo(args[1]).absoluteFilePath());
    g.file_name = output.path() + QStringLiteral("/bench.MRV");
    g.printer_main = QStringLiteral("Morvane PDF");
    g.select_report_printer(g.printer_main);
    // One connection object serves all the runs. It is constructed outside the timed part and,
    // being declared after g, is destroyed before it.
    report_connection connection(g);

    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        // The clock starts before the run object exists, so constructing it counts as pagination
        // time; close() at the end of the loop does not count.
        timer.start();
        report_print_run run(g, 1);
        run.mode = print_window_mode::without_dialog;
        if (!run.paginate(false))
            return 1;
        const double paginated = timer.nsecsElapsed() / 1e9;
        double total = paginated;
        if (pdf) {
            if (!run.print_range(1, run.page_count(), 1))
                return 1;
            // The same timer is still running, so this total includes the pagination. For 100
            // pages with 0.5 s of pagination and 1.5 s of PDF output, the line shows 200 pages/s
            // for pagination and 50 pages/s with PDF.
            total = timer.nsecsElapsed() / 1e9;
        }
        std::printf("%s: %d pages, %d records, pagination %.3f s (%.0f pages/s, %.0f records/s)",
                    pdf ? "pagination+pdf" : "pagination", run.page_count(), run.records_read(),
                    paginated, run.page_count() / paginated, run.records_read() / paginated);
        if (pdf)
            std::printf(", with PDF %.3f s (%.0f pages/s)", total, run.page_count() / total);
        std::printf(", peak memory %.1f MB\n", peak_megabytes());
        run.close();
    }
    return 0;
}
