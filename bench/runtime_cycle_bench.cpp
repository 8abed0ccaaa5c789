// The open-print-close cycle of the demo report through the runtime library's C interface
// (linked as a host links it): cycles per second, and the resident memory after 10 and
// after 1,000 cycles, which should stay flat.
//   build/bench/bench_runtime_cycle --benchmark_counters_tabular=true

#include "morvrt.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int cycles = 1000;

// The first number in statm is read just to get past it; the second is the resident size in memory
// pages. If the file cannot be read, the result is 0.
double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Writes a string with its length in the first byte and no terminator: "fatture" becomes 7
// followed by its seven bytes. The text may have at most 255 bytes, which together with the length
// fill the 256-byte buffers used here.
void to_short(const std::string& text, unsigned char* out) {
    out[0] = static_cast<unsigned char>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// Handed to MRV_open_and_print_proc as a callback that receives the job. The printer name is
// passed as a plain C string through an integer-like value, and it is static so that the pointer
// stays valid after the return.
mrv_boolean set_up(short job) {
    static const char printer[] = "Morvane PDF";
    unsigned char none[256] = {};
    return MRV_set_option(job, 1, none, MRV_OPT_PRINTER, reinterpret_cast<mrv_value>(printer));
}

// Each cycle's PDF goes, so that the folder does not grow with the cycles.
void empty_folder(const std::string& folder) {
    if (DIR* d = opendir(folder.c_str())) {
        // Names that begin with a dot are skipped, which leaves out "." and "..". A folder that
        // does not exist yet is simply left alone.
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                std::remove((folder + "/" + e->d_name).c_str());
        closedir(d);
    }
}

// Runs two commands joined by &&, the database script and then the program that writes the report,
// so a failure of either gives an empty string. The paths are not quoted for the shell, so the
// folder name must not contain blanks.
std::string make_demo(const std::string& folder) {
    const std::string db = folder + "/fatture.db", report = folder + "/fatture.MRV";
    const std::string make = "/usr/bin/python3 " MORVANE_SOURCE_TREE "/demo/make_demo_db.py " + db +
                             " 4 > /dev/null && QT_QPA_PLATFORM=offscreen " MRVDEMO_PATH " " +
                             report + " " + db + " 2> /dev/null";
    if (std::system(make.c_str()) != 0)
        return {};
    return report;
}

void BM_OpenPrintCloseTheDemo(benchmark::State& state) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/morvrt-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string pdf = std::string(folder) + "/pdf";
    // The environment is prepared before the first call into the library. CUPS_SERVER names a
    // socket that is never created.
    setenv("MORVANE_PDF_DIR", pdf.c_str(), 1);
    setenv("CUPS_SERVER", (std::string(folder) + "/nobody.sock").c_str(), 1);
    setenv("MORVANE_CONFIG_DIR", folder, 1);
    if (make_demo(folder).empty()) {
        state.SkipWithError("the demo report could not be made");
        return;
    }
    unsigned char none[256] = {}, path[256], name[256];
    to_short(folder, path);
    // The name goes without the .MRV ending that the file has on disk; the folder is passed
    // separately.
    to_short("fatture", name);
    int done = 0;
    double after_10 = 0;
    for (auto _ : state) {
        // Only successful cycles are counted, so "printed" falls below 1,000 when some fail, and
        // the rate leaves the failed ones out.
        if (MRV_open_and_print_proc(nullptr, none, none, path, name, set_up, MRV_MODE_PRINT,
                                    nullptr, 1, nullptr))
            ++done;
        // Deleting the PDF and reading the memory size are kept out of the measured time. With
        // fewer than ten successful cycles after_10 stays 0.
        state.PauseTiming();
        empty_folder(pdf);
        if (done == 10)
            after_10 = resident_mb();
        state.ResumeTiming();
    }
    state.counters["cycles_per_s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
    state.counters["printed"] = done;
    state.counters["rss_mb_after_10"] = after_10;
    state.counters["rss_mb_after_all"] = resident_mb();
    std::system((std::string("rm -rf '") + folder + "'").c_str());
}
// The count is fixed so that the last memory reading belongs to exactly 1,000 cycles.
BENCHMARK(BM_OpenPrintCloseTheDemo)->Iterations(cycles)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
