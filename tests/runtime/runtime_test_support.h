#pragma once
// What the runtime library's tests share: a fresh folder per test with the fixture
// report, the PDF folder of the built-in printer, the host's callback as a C function, and
// the texts of the PDFs printed.

#include "morvrt_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace morvrt_test {

// The callback the next open calls (a C function pointer cannot carry a closure).
extern std::function<bool(short job)> on_callback;
mrv_boolean callback_trampoline(short job);

// Runs a command and returns its standard output (empty on failure).
std::string command_output(const std::string& command);

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens and prints `report` found on `search_path`, calling `callback` (when given).
    bool open_and_print(const std::string& report, const std::string& search_path,
                        std::function<bool(short)> callback, int mode = MRV_MODE_PRINT,
                        int runs = 1);
    // The PDFs the built-in printer wrote so far, in name order.
    std::vector<std::string> pdfs() const;
    // pdftotext of a PDF.
    static std::string pdf_text(const std::string& pdf);

    std::string dir;     // this test's folder, holding fatture.MRV
    std::string pdf_dir; // where the built-in printer writes
};

// Sets the built-in printer as the report's printer (the usual first step of a callback).
void use_pdf_printer(short job);

} // namespace morvrt_test
