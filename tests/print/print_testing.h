#pragma once
// Helpers of the printer tests: a clean printer environment (no spooler unless a test
// starts one, PDFs into a temporary folder), the debug log opened for traces, and pdfinfo.

#include "platform/spooler_test_server.h"

#include "support/debug_log.h"
#include "testkit/invoice_database.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace morv::test {

// No CUPS scheduler (a socket nobody listens on), the built-in PDF printer writing into a
// fresh folder, and a fresh process-wide Printer and printer memory.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the printer layer at a scheduler and makes the process-wide Printer again.
    void use_cups(const CupsTestServer& server);
    void without_builtin_printer();
    QString pdf_dir() const { return pdf_dir_; }

    SpoolerEnv env_;
    QString pdf_dir_;
};

// A private scheduler shared by the tests of a suite, with the two-tray queue "trays" (its
// output discarded) as the default printer, remembered as the system's default.
class TraysQueueTest : public PrinterTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static inline std::unique_ptr<CupsTestServer> server_;
};

// The debug log opened with every trace point on, for one report in a temporary folder.
class TraceLog : public DebugLogContext {
public:
    TraceLog();
    ~TraceLog() override;
    // The note lines written so far ("--\t" removed) with the label of their entry, as
    // "label: text".
    QStringList notes() const;

    bool sql_debug() const override { return true; }
    bool log_all_events() const override { return true; }
    QString report_file_name() const override { return report_; }
    int logical_page_count() const override { return 1; }
    int current_logical_page() const override { return 1; }

private:
    QString report_;
};

struct PdfInfo {
    int pages = 0;
    double width = 0; // points
    double height = 0;
    QString title;
    QString creator;
};
// What pdfinfo says of a file (pages 0 when it cannot read it).
PdfInfo pdfinfo(const QString& path);

} // namespace morv::test
