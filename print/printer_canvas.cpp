/*
 * Lends the running document's painter to drawing code and keeps the canvas font between
 * documents, so text can be measured with or without one.
 */
#include "printer_canvas.h"

#include "printer.h"
#include "printer_errors.h"

#include <QPainter>

namespace morv {

TPrinterCanvas::TPrinterCanvas(TPrinter& printer)
    : printer_(printer), font_(QStringLiteral("Arial"), 10) {
}

QPainter& TPrinterCanvas::painter() {
    if (!painter_)
        throw EPrinter(printer_text::not_printing());
    return *painter_;
}

void TPrinterCanvas::set_font(const QFont& font) {
    // Fetched before the font is stored, so a refused change leaves the old font in place.
    QPainter& p = painter();
    font_ = font;
    p.setFont(font_);
}

QFontMetricsF TPrinterCanvas::metrics() {
    if (painter_)
        return QFontMetricsF(font_, painter_->device());
    return QFontMetricsF(font_, &printer_.measuring_device());
}

void TPrinterCanvas::attach(QPainter* painter) {
    painter_ = painter;
    if (painter_)
        painter_->setFont(font_);
}

} // namespace morv
