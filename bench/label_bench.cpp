// Printing 10,000 labels on 3 x 8 sheets to the built-in PDF printer, each label with three
// text variables and a Code 39 bar code computed by a formula, the values changing from
// label to label as a record selection gives them: labels per second and peak resident
// memory.

#include "print/labels/label_printing.h"
#include "print/labels/label_values.h"
#include "print/report_engine.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

using namespace morv;

constexpr int labels = 10000;

// The highest resident memory of the whole process so far, setup included; it never goes down.
// Linux gives ru_maxrss in kilobytes, hence the division by 1024.
double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// Centimetres to pixels at 96 per inch, the screen density the benchmark sets: 2.54 cm give 96 and
// 5.5 cm give 208.
int px(double cm) {
    return int(misure_round(cm / 2.54 * 96));
}

// The caption is the name by which a formula cites the object, as the bar code does with codice.
// Each text takes a box of 5.5 x 0.6 cm.
label_obj& add_text(int kind, const QString& name, double top, const QFont& font) {
    const int position = objects_manager().create(kind, 1, 0, 0);
    label_obj& t = record_at(logical_page(1), position)->label();
    t.caption = name;
    t.font = font;
    t.set_bounds(px(0.3), px(top), px(5.5), px(0.6));
    return t;
}

// The free Code 39 font when the install script fetched it, else the text font: the
// drawing cost is that of a line of glyphs either way.
QFont barcode_font() {
    const QString dir = qEnvironmentVariableIsEmpty("MORVANE_FONT_DIR")
                            ? QStringLiteral("/usr/local/share/morvane/fonts")
                            : qEnvironmentVariable("MORVANE_FONT_DIR");
    // A file that cannot be loaded gives the id -1, for which the list of families is empty, and
    // that leads to the fallback font below.
    const int id = QFontDatabase::addApplicationFont(
        dir + QStringLiteral("/node_modules/@fontsource/libre-barcode-39/files/"
                             "libre-barcode-39-latin-400-normal.woff"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return QFont(families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first(), 20);
}

void BM_TenThousandLabelsToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    // The environment is set before the engine is installed. The print server address names a
    // socket in the new temporary folder, where nothing listens, and output and settings go to the
    // same folder, so the user's own printers and configuration stay out of the run.
    qputenv("CUPS_SERVER", (folder.path() + QStringLiteral("/nobody.sock")).toLocal8Bit());
    qputenv("MORVANE_PDF_DIR", (folder.path() + QStringLiteral("/pdf")).toLocal8Bit());
    qputenv("MORVANE_CONFIG_DIR", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    qunsetenv("MORVANE_PDF_PRINTER");
    install_report_engine();
    designer_process_startup();
    Tglobale g(globale_host::runtime);
    g.report_mode = false;
    misure().set_screen_density(96, 96, 1);
    // Three labels across and eight down make 24 a sheet, so 10,000 labels need 417 sheets. With
    // the gaps they take 3 x 6.3 + 2 x 0.2 = 19.3 cm by 8 x 3.4 + 7 x 0.1 = 27.9 cm, which fits
    // A4.
    misure().lab_per_row = 3;
    misure().lab_per_page = 8;
    misure().labels_gap_x = 0.2;
    misure().labels_gap_y = 0.1;
    misure().pagina_intera = true;
    cl_logical_page& page = logical_page(1);
    page.page_width = 6.3;
    page.set_page_height(3.4);
    const QFont text(QStringLiteral("DejaVu Sans"), 9);
    // The order of creation matters: the loop below fills fields 0 to 3 as nome, via, citta and
    // codice, and reads the bar code from field 4.
    add_text(kind::variabile, QStringLiteral("nome"), 0.2, text);
    add_text(kind::variabile, QStringLiteral("via"), 0.7, text);
    add_text(kind::variabile, QStringLiteral("citta"), 1.2, text);
    add_text(kind::variabile, QStringLiteral("codice"), 0, text).visibility_rule = 1;
    add_text(kind::formula, QStringLiteral("barre"), 1.8, barcode_font()).formula =
        QStringLiteral("CODE39(codice)");

    // Fetched once and reused for each label; only the texts change.
    std::vector<label_field> fields = label_fields();
    int sheets = 0;
    for (auto _ : state) {
        label_sheet_printer sheet;
        sheet.select_report_printer(g);
        sheet.first_run = false;
        for (int i = 1; i <= labels; ++i) {
            fields[0].text = QStringLiteral("Cliente %1").arg(i);
            fields[1].text = QStringLiteral("Via dei Mille %1").arg(i % 300 + 1);
            fields[2].text = QStringLiteral("%1 Milano MI").arg(20100 + i % 99);
            // The number is padded with zeros to six digits, so label 42 gets C000042 and the bar
            // code has the same length on each label.
            fields[3].text = QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0'));
            if (!take_label_values(fields))
                state.SkipWithError("values refused");
            label_print_args args;
            args.count = 1;
            // Labels are printed one at a time because their values differ, and the same sheet
            // object carries on from one call to the next.
            if (print_labels(sheet, args) != 1)
                state.SkipWithError("a label did not print");
        }
        // The fields still hold the last label, so its bar code must read *C010000*; the asterisks
        // are Code 39's start and stop signs. This catches a run in which the formula was never
        // evaluated.
        if (fields[4].text != QStringLiteral("*C%1*").arg(labels, 6, 10, QLatin1Char('0')))
            state.SkipWithError("the bar code was not computed");
        // The last sheet is only partly filled (10,000 = 416 x 24 + 16), so it is ejected before
        // the written files are counted.
        sheet.eject();
        sheets = int(sheet.printer().written_files().size());
        for (const QString& file : sheet.printer().written_files())
            QFile::remove(file);
    }
    state.counters["labels_per_s"] = benchmark::Counter(double(labels) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate);
    state.counters["sheets"] = sheets;
    state.counters["peak_rss_MB"] = peak_resident_mb();
}
// One iteration prints all the labels, and wall-clock time is what the labels per second are based
// on.
BENCHMARK(BM_TenThousandLabelsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine is shut down while the QApplication still exists, after the benchmarks have
    // finished with it.
    morv::shut_down_report_engine();
    return 0;
}
