/*
 * Gives each runtime test its own folder with a copy of the fixture report, and starts the test
 * program in a controlled environment. The C interface accepts only a plain function pointer, so
 * the test's closure is parked in a global and reached through a trampoline. SetUp clears that
 * global and the universal callback, so nothing carries over between tests. The environment
 * variables are set in main before any test loads the libraries.
 */
#include "runtime_test_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace morvrt_test {

std::function<bool(short job)> on_callback;

mrv_boolean callback_trampoline(short job) {
    // An empty function is tested first because calling one throws; it counts as a refusal.
    return on_callback && on_callback(job) ? 1 : 0;
}

std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

void RuntimeTest::SetUp() {
    // The array must be writable, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/morvrt-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
    pdf_dir = dir + "/pdf";
    ASSERT_EQ(mkdir(pdf_dir.c_str(), 0700), 0);
    setenv("MORVANE_PDF_DIR", pdf_dir.c_str(), 1);
    std::ifstream in(FIXTURE_REPORT, std::ios::binary);
    std::ofstream out(dir + "/fatture.MRV", std::ios::binary);
    out << in.rdbuf();
    ASSERT_TRUE(out.good());
    on_callback = nullptr;
    lib().set_universal_callback(nullptr);
}

void RuntimeTest::TearDown() {
    on_callback = nullptr;
    std::system(("rm -rf '" + dir + "'").c_str());
}

bool RuntimeTest::open_and_print(const std::string& report, const std::string& search_path,
                                 std::function<bool(short)> callback, int mode, int runs) {
    on_callback = std::move(callback);
    const short_string name(report);
    const short_string path(search_path);
    const short_string empty;
    const short_string description("prova");
    return lib().MRV_open_and_print_proc(nullptr, empty.p(), description.p(), path.p(), name.p(),
                                         on_callback ? callback_trampoline : nullptr, mode, nullptr,
                                         runs, nullptr) != 0;
}

std::vector<std::string> RuntimeTest::pdfs() const {
    std::vector<std::string> found;
    if (DIR* d = opendir(pdf_dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // The length test keeps the subtraction from wrapping on short names such as "..".
            if (name.size() > 4 && name.substr(name.size() - 4) == ".pdf")
                found.push_back(pdf_dir + "/" + name);
        }
        closedir(d);
    }
    // Directory entries come in no set order, so sorting makes indexing repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::string RuntimeTest::pdf_text(const std::string& pdf) {
    return command_output("pdftotext -layout '" + pdf + "' -");
}

void use_pdf_printer(short job) {
    // The option value carries only an address, so static storage keeps the name valid after this
    // function returns.
    static const char printer[] = "Morvane PDF";
    const short_string none;
    lib().MRV_set_option(job, 1, none.p(), MRV_OPT_PRINTER, reinterpret_cast<mrv_value>(printer));
}

} // namespace morvrt_test

int main(int argc, char** argv) {
    // As a host started without a display: no window, messages on standard error.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    char config[] = "/tmp/morvrt-config-XXXXXX";
    if (mkdtemp(config))
        setenv("MORVANE_CONFIG_DIR", config, 1);
    // Nothing creates this socket, so CUPS finds no server and installed printers cannot affect
    // the tests.
    std::string nobody = std::string(config) + "/nobody.sock";
    setenv("CUPS_SERVER", nobody.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::system((std::string("rm -rf '") + config + "'").c_str());
    return status;
}
