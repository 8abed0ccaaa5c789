/*
 * Puts a printer test into a known state and reads back what it printed or traced. The environment
 * variables come first, then the process-wide printer is made again, the remembered values are
 * dropped and the installed printers counted, so nothing cached under an earlier setting survives.
 * Moving to a scheduler or switching off the built-in printer repeats that sequence. The tray
 * suite starts its scheduler once and shares it, while environment and printer are renewed per
 * test.
 */
#include "print_testing.h"

#include "print/printer.h"
#include "print/printer_select.h"
#include "testkit/testkit.h"

#include "model/misure.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace morv::test {

void PrinterTest::SetUp() {
    pdf_dir_ = temp_dir();
    env_.set("CUPS_SERVER", temp_dir() + QStringLiteral("/nobody.sock"));
    env_.set("MORVANE_PDF_DIR", pdf_dir_);
    env_.unset("MORVANE_PDF_PRINTER");
    reset_printer();
    forget_remembered_printer_values();
    count_installed_printers();
}

void PrinterTest::TearDown() {
    // The next test must not meet this test's scheduler or printer.
    set_printer_port(nullptr);
    forget_remembered_printer_values();
}

void TraysQueueTest::SetUpTestSuite() {
    server_ = std::make_unique<CupsTestServer>();
    // A server that did not start is kept without queues, so that SetUp can fail with its why()
    // text.
    if (!server_->ok())
        return;
    server_->add_queue(QStringLiteral("trays"), QStringLiteral("file:///dev/null"),
                       printer_fixture(QStringLiteral("two_trays.ppd")));
    server_->set_default(QStringLiteral("trays"));
}

void TraysQueueTest::TearDownTestSuite() {
    server_.reset();
}

void TraysQueueTest::SetUp() {
    PrinterTest::SetUp();
    ASSERT_TRUE(server_->ok()) << server_->why().toStdString();
    use_cups(*server_);
    // Must follow use_cups(), which forgets the remembered values.
    remember_default_printer();
}

void PrinterTest::use_cups(const CupsTestServer& server) {
    env_.set("CUPS_SERVER", server.socket());
    reset_printer();
    forget_remembered_printer_values();
    count_installed_printers();
}

void PrinterTest::without_builtin_printer() {
    env_.set("MORVANE_PDF_PRINTER", QStringLiteral("0"));
    reset_printer();
    forget_remembered_printer_values();
    count_installed_printers();
}

TraceLog::TraceLog() : report_(temp_dir() + QStringLiteral("/report.MRV")) {
    // The context is registered before the log opens and withdrawn after it closes, so the open
    // log has one throughout.
    set_debug_log_context(this);
    debug_log_open();
}

TraceLog::~TraceLog() {
    debug_log_close();
    set_debug_log_context(nullptr);
}

QStringList TraceLog::notes() const {
    QFile file(debug_log_path());
    QStringList result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    static const QRegularExpression header(QStringLiteral("^/\\*+ \\S+ \\S+ (.*) \\*/$"));
    QString label;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).remove(QLatin1Char('\r'));
        const auto m = header.match(line);
        if (m.hasMatch())
            label = m.captured(1);
        else if (line.startsWith(QLatin1String("--\t")))
            result << label + QStringLiteral(": ") + line.mid(3);
    }
    return result;
}

PdfInfo pdfinfo(const QString& path) {
    PdfInfo info;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return info;
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    const auto title = QRegularExpression(QStringLiteral("Title:\\s+(.*)")).match(out);
    const auto creator = QRegularExpression(QStringLiteral("Creator:\\s+(.*)")).match(out);
    // A line missing from the output leaves an empty capture, which turns into 0 or an empty
    // string.
    info.pages = pages.captured(1).toInt();
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    info.title = title.captured(1).trimmed();
    info.creator = creator.captured(1).trimmed();
    return info;
}

} // namespace morv::test
