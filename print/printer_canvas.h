#pragma once
// The printer's canvas: the painter of the running document, with the canvas font.

#include <QFont>
#include <QFontMetricsF>

class QPainter;

namespace morv {

class TPrinter;

class TPrinterCanvas {
public:
    explicit TPrinterCanvas(TPrinter& printer);

    // The painter of the running document; refused ("Printer is not currently printing")
    // when no document runs.
    QPainter& painter();
    // The canvas font; changing it is refused when no document runs. Point sizes print
    // true: the document's device has the printer's density.
    const QFont& font() const { return font_; }
    void set_font(const QFont& font);
    // Text measures with the canvas font on the printer (an information context at least).
    QFontMetricsF metrics();

    // Called by the printer when a document starts and ends.
    void attach(QPainter* painter);
    void detach() { painter_ = nullptr; }

private:
    TPrinter& printer_;
    QPainter* painter_ = nullptr;
    QFont font_;
};

} // namespace morv
