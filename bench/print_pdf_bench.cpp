// Printing 200 pages to the built-in PDF printer: pages per second, peak resident memory,
// and how much the resident memory grows from page 20 to page 200 (pages are streamed to
// the file, so it should stay flat).

#include "print/printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int pages = 200;

// The second field of statm is the resident size in memory pages, so it is multiplied by the page
// size: 25600 pages of 4096 bytes make 100 MB. An unreadable file or a missing field gives 0.
double resident_mb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024)
                             : 0;
}

// The highest resident size the process has reached so far, while resident_mb() gives the size at
// this moment.
double peak_resident_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// A page as a report draws it: a frame, a heading and 50 lines of text.
void draw_page(QPainter& p, int number, int width, int height) {
    // An outlined rectangle in QPainter ends one pixel beyond its width and height, so the 1 taken
    // off keeps the right and bottom edges on the page.
    p.drawRect(0, 0, width - 1, height - 1);
    p.drawText(100, 150, QStringLiteral("Pagina %1 di %2").arg(number).arg(pages));
    for (int line = 0; line < 50; ++line)
        p.drawText(100, 300 + line * 60,
                   QStringLiteral("Riga %1: articolo %2, quantità %3, prezzo %4,00 EUR")
                       .arg(line)
                       .arg(number * 100 + line)
                       .arg(line % 7 + 1)
                       .arg(line * 3 + 10));
}

void BM_Print200PagesToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    // The socket named here is never created, which keeps a CUPS server on the machine out of the
    // measurement. All three variables are changed before reset_printer(), so the printer is set
    // up with them in place.
    qputenv("CUPS_SERVER", (folder.path() + QStringLiteral("/nobody.sock")).toLocal8Bit());
    qputenv("MORVANE_PDF_DIR", (folder.path() + QStringLiteral("/pdf")).toLocal8Bit());
    qunsetenv("MORVANE_PDF_PRINTER");
    morv::TPrinter& printer = morv::reset_printer();
    printer.Title = QStringLiteral("benchmark");
    const int width = printer.GetPageWidth();
    const int height = printer.GetPageHeight();
    double growth = 0;
    for (auto _ : state) {
        printer.BeginDoc();
        double at_20 = 0;
        for (int page = 1; page <= pages; ++page) {
            // BeginDoc already provides the first page, so NewPage is called 199 times for 200
            // pages.
            if (page > 1)
                printer.NewPage();
            draw_page(printer.GetCanvas().painter(), page, width, height);
            if (page == 20)
                at_20 = resident_mb();
        }
        // Measured before EndDoc, while the document is still open. The largest growth of all
        // iterations is kept, and as it starts from 0, a shrinking process is reported as 0.
        growth = std::max(growth, resident_mb() - at_20);
        printer.EndDoc();
        // Each document is deleted within the loop, so the temporary folder does not fill up as
        // iterations are added.
        QFile::remove(printer.last_document()->output_file);
    }
    // The rate divides all pages of all iterations by the elapsed time; UseRealTime on the
    // registration makes that wall-clock time, so waiting for the disk counts too.
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peak_resident_mb();
    state.counters["rss_growth_20_to_200_MB"] = growth;
}
BENCHMARK(BM_Print200PagesToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
