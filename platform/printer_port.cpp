/*
 * Holds the one PrinterPort of the process and creates the built-in one the first time
 * printer_port() finds none.
 */
#include "printer_port.h"

#include "builtin_printer_port.h"

namespace morv {

namespace {
std::unique_ptr<PrinterPort>& current() {
    static std::unique_ptr<PrinterPort> instance;
    return instance;
}
} // namespace

PrinterPort& printer_port() {
    auto& instance = current();
    if (!instance)
        instance = std::make_unique<BuiltinPrinterPort>();
    return *instance;
}

PrinterPort* installed_printer_port() {
    return current().get();
}

std::unique_ptr<PrinterPort> set_printer_port(std::unique_ptr<PrinterPort> next) {
    // Installing null empties the slot, so the next printer_port() call builds a new built-in
    // port. References taken earlier die with the returned pointer.
    auto previous = std::move(current());
    current() = std::move(next);
    return previous;
}

QString builtin_pdf_printer_name() {
    return QStringLiteral("Morvane PDF");
}

bool builtin_pdf_printer_enabled() {
    return qEnvironmentVariable("MORVANE_PDF_PRINTER") != QLatin1String("0");
}

} // namespace morv
