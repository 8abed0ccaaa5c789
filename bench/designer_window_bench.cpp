// The designer's main window with a report of 12 logical pages x 300 objects (the
// maximum): opening it (read, then shown on the design surface; target under 1 s) and
// switching the logical page (target under 100 ms).
//   QT_QPA_PLATFORM=offscreen build/bench/bench_designer_window

#include "designer/main_window/controllo.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file.h"
#include "objects/label_obj.h"
#include "objects/object_records.h"
#include "objects/objects_manager.h"
#include "platform/builtin_printer_port.h"
#include "support/console_interaction.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace morv;

constexpr int pages = 12;
constexpr int objects_per_page = 300;

// 15 columns by 20 rows of every kind but pictures, inside the page.
void fill_page(Tglobale& g, int p) {
    // The page is selected first because create() and record_at() below are given no page number.
    g.select_logical_page(p, false, false);
    for (int i = 0; i < objects_per_page; ++i) {
        // Column and row come from the remainder and the quotient by 15: object 299 is in column
        // 14 and row 19, so left is 672 and top 950.
        const int left = (i % 15) * 48, top = (i / 15) * 50;
        const int k = i % 5 == 0   ? kind::rettangolo
                      : i % 5 == 1 ? kind::linea
                      : i % 5 == 2 ? kind::formula
                      : i % 5 == 3 ? kind::variabile
                                   : kind::testo;
        objs_type& o = *record_at(objects_manager().create(k, 1, left + 1, top + 1));
        o.caption = QStringLiteral("oggetto_%1_%2").arg(p).arg(i);
        // Rectangles and lines have no text part and skip this block. Automatic sizing goes off
        // before set_bounds() below gives each object the same 44 x 18 box.
        if (label_obj* text = o.as_label()) {
            text->auto_size = false;
            text->formula = QStringLiteral("campo_%1 * 2").arg(i);
        }
        o.set_bounds(left + 1, top + 1, 44, 18);
    }
}

// The report, its window and its saved file, shared by both benchmarks. The window is built on the
// report and declared after it, so it is destroyed first.
struct designer_with_report {
    QTemporaryDir dir;
    std::unique_ptr<Tglobale> g;
    std::unique_ptr<Tcontrollo> window;
    QString file;

    designer_with_report() {
        set_ui(std::make_unique<ConsoleInteraction>());
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        install_report_file_format();
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
        window = std::make_unique<Tcontrollo>(*g);
        window->resize(1200, 900);
        window->show();
        g->dont_write_version = true;
        // The page count is raised before the loop, which selects pages 2 to 12 in order to fill
        // them.
        g->logical_page_count = pages;
        for (int p = 1; p <= pages; ++p)
            fill_page(*g, p);
        g->select_logical_page(1, false, false);
        file = dir.path() + QStringLiteral("/massimo.MRV");
        // The report is written once, during setup, so that the opening benchmark has a real file
        // to read and the cost of saving stays out of its times.
        g->save_report(file);
        g->set_modified(false);
        window->refresh();
    }
};

designer_with_report& designer() {
    // Built at the first call and not at program start, because the widgets inside need the
    // QApplication that main creates.
    static designer_with_report d;
    return d;
}

void BM_open_report(benchmark::State& state) {
    designer_with_report& d = designer();
    for (auto _ : state) {
        if (!d.g->load_report(d.file, QString()))
            state.SkipWithError("read failed");
        // The refresh and the pending events are part of the measured time, so the figure covers
        // showing the report as well as reading it.
        d.window->refresh();
        QCoreApplication::processEvents();
    }
}

void BM_switch_logical_page(benchmark::State& state) {
    designer_with_report& d = designer();
    int page = 1;
    for (auto _ : state) {
        // Goes round the pages from 2 to 12 and back to 1 (12 % 12 + 1 = 1), so each step asks for
        // a page other than the current one.
        page = page % pages + 1;
        if (d.window->switch_logical_page(page, true) != page)
            state.SkipWithError("switch refused");
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_open_report)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_switch_logical_page)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The shared object is static and outlives main's QApplication, so its window is destroyed
    // here, while the application still exists.
    designer().window.reset();
    benchmark::Shutdown();
    return 0;
}
