/*
 * Presents the built-in PDF printer as a list of at most one printer and measures its paper in
 * pixels. Whether the printer exists is asked again on each query, while selected_ remembers the
 * choice. printer_index combines the two, and the current name and the page sizes follow its
 * answer.
 */
#include "builtin_printer_port.h"

#include "support/errors.h"
#include "support/units.h"

#include <cmath>

namespace morv {

namespace {
// With 2.54 cm per inch the divisor is 254, so 2100 at 300 dpi gives 2480.3 and rounds to 2480
// pixels.
int tenth_mm_to_px(int tenth_mm, int dpi) {
    return static_cast<int>(std::lround(tenth_mm / (cm_per_inch * 100) * dpi));
}
// A printable margin of about 4 mm on each side, as a typical laser printer has.
constexpr int margin_tenth_mm = 42;
} // namespace

// A printer disabled at this moment stays unselected even if it is enabled later, until
// select_printer names it.
BuiltinPrinterPort::BuiltinPrinterPort() : selected_(builtin_pdf_printer_enabled()) {
}

QStringList BuiltinPrinterPort::printers() {
    if (!builtin_pdf_printer_enabled())
        return {};
    return {builtin_pdf_printer_name()};
}

int BuiltinPrinterPort::printer_index() {
    return selected_ && builtin_pdf_printer_enabled() ? 0 : -1;
}

QString BuiltinPrinterPort::printer_name() {
    return printer_index() == 0 ? builtin_pdf_printer_name() : QString();
}

QString BuiltinPrinterPort::device_name() {
    return printer_name();
}

QString BuiltinPrinterPort::default_printer() {
    return builtin_pdf_printer_enabled() ? builtin_pdf_printer_name() : QString();
}

void BuiltinPrinterPort::select_printer(const QString& name) {
    if (!builtin_pdf_printer_enabled() ||
        name.compare(builtin_pdf_printer_name(), Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("Stampante non disponibile: %1").arg(name));
    selected_ = true;
}

QSize BuiltinPrinterPort::physical_page_px() {
    if (printer_index() < 0)
        return {};
    return {tenth_mm_to_px(width_tenth_mm_, dpi_), tenth_mm_to_px(height_tenth_mm_, dpi_)};
}

QSize BuiltinPrinterPort::printable_page_px() {
    if (printer_index() < 0)
        return {};
    // The margin comes off both sides before the conversion: 2100 - 84 = 2016, which is 2381
    // pixels at 300 dpi.
    return {tenth_mm_to_px(width_tenth_mm_ - 2 * margin_tenth_mm, dpi_),
            tenth_mm_to_px(height_tenth_mm_ - 2 * margin_tenth_mm, dpi_)};
}

void BuiltinPrinterPort::set_paper(int width_tenth_mm, int height_tenth_mm) {
    width_tenth_mm_ = width_tenth_mm;
    height_tenth_mm_ = height_tenth_mm;
}

} // namespace morv
