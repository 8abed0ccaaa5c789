// Reading and writing a report of 12 logical pages x 300 objects with pictures.
//   build/bench/bench_report_file --benchmark_counters_tabular=true
// "s_per_page" is the time per logical page; "peak_rss_MB" the process's peak memory.

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/report_file/report_file.h"
#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/object_records.h"
#include "objects/objects_manager.h"
#include "platform/builtin_printer_port.h"
#include "support/console_interaction.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace morv;

constexpr int pages = 12;
constexpr int objects_per_page = 300;

// The peak covers the whole process so far, so a benchmark that runs later also reports the peak
// of those before it.
double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The seed shifts the red and blue channels, so that neighbouring objects carry different
// pictures. The remainder keeps each channel within a byte: x = 63 with seed 10 gives 262 % 256 =
// 6 for red.
QImage picture(int seed) {
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 4 + seed) % 256, (y * 5) % 256, ((x ^ y) + seed) % 256));
    return image;
}

// A grid of objects that stays inside the page: 15 columns by 20 rows.
void fill_page(Tglobale& g, int p) {
    // Page p is made current before the objects are created, since create() is given a section and
    // a place but no page.
    g.select_logical_page(p, false, false);
    for (int i = 0; i < objects_per_page; ++i) {
        // Cells are 48 by 50 units and the largest objects 44 wide and 30 high, so they do not
        // overlap. The last one, i = 299, falls in column 14 and row 19, at left 672 and top 950.
        const int left = (i % 15) * 48, top = (i / 15) * 50;
        // The six kinds take turns, so 300 objects give 50 of each kind per page and 600 pictures
        // in the whole report.
        const int k = i % 6 == 0   ? kind::bitmap
                      : i % 6 == 1 ? kind::rettangolo
                      : i % 6 == 2 ? kind::linea
                      : i % 6 == 3 ? kind::formula
                      : i % 6 == 4 ? kind::variabile
                                   : kind::testo;
        const int position = objects_manager().create(k, 1, left + 1, top + 1);
        objs_type& o = *record_at(position);
        o.caption = QStringLiteral("oggetto_%1_%2").arg(p).arg(i);
        // The two casts give null for a record of another kind, so the branch follows the record
        // itself and not the value of k.
        if (bmp_obj* image = o.as_bitmap()) {
            image->picture = picture(i + p);
            image->set_bounds(left + 1, top + 1, 40, 30);
        } else if (label_obj* text = o.as_label()) {
            text->auto_size = false;
            text->formula = QStringLiteral("campo_%1 * 2").arg(i);
            text->set_bounds(left + 1, top + 1, 44, 18);
        } else {
            o.set_bounds(left + 1, top + 1, 40, 20);
        }
    }
}

// Owns the temporary folder and the report that all benchmarks here share. The interface, the
// printer port and the file format are installed before the Tglobale is made, and the page count
// is set before fill_page() selects pages up to 12.
struct bench_report {
    QTemporaryDir dir;
    std::unique_ptr<Tglobale> g;

    bench_report() {
        set_ui(std::make_unique<ConsoleInteraction>());
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        install_report_file_format();
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
        g->dont_write_version = true;
        g->logical_page_count = pages;
        for (int p = 1; p <= pages; ++p)
            fill_page(*g, p);
        g->select_logical_page(1, false, false);
    }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

std::unique_ptr<bench_report> the_report;

// The report is built on first use and kept, so its 3,600 objects are created once, outside the
// timed loops. Settings changed by one benchmark stay for the next, which is why each sets
// compressed_bmp itself.
bench_report& report() {
    if (!the_report)
        the_report = std::make_unique<bench_report>();
    return *the_report;
}

// kInvert turns pages per second into seconds per page: 10 iterations in 6 s are 120 pages, hence
// 0.05 s per page.
void per_page(benchmark::State& state, qint64 bytes) {
    state.counters["s_per_page"] =
        benchmark::Counter(double(state.iterations()) * pages,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(bytes) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peak_rss_mb();
}

void BM_write_report(benchmark::State& state) {
    bench_report& r = report();
    r.g->compressed_bmp = state.range(0) != 0;
    const QString file = r.path(QStringLiteral("w.mrv"));
    for (auto _ : state) {
        if (!r.g->save_report(file))
            state.SkipWithError("save failed");
    }
    per_page(state, QFile(file).size());
}

void BM_read_report(benchmark::State& state) {
    bench_report& r = report();
    // The file to be read is first written with the same setting, so the argument decides the
    // format that the loop reads. This save is not timed.
    r.g->compressed_bmp = state.range(0) != 0;
    const QString file = r.path(QStringLiteral("r.mrv"));
    if (!r.g->save_report(file)) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        // Clears the modified flag, so that each load starts from a report without pending
        // changes.
        r.g->set_modified(false);
        if (!r.g->load_report(file, QString()))
            state.SkipWithError("read failed");
    }
    per_page(state, QFile(file).size());
}

// Argument 1 runs with compressed pictures and 0 without; it reaches the functions as
// state.range(0).
BENCHMARK(BM_write_report)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_read_report)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The report goes before the application that its fonts and pictures need.
    the_report.reset();
    morv::jobs().free(1);
    return 0;
}
