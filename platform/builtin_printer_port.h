#pragma once
#include "printer_port.h"

namespace morv {

// The built-in PDF printer on its own: A4 portrait at 300 dpi, Letter as the second
// paper. Enough for the report model to measure pages on a machine without a spooler.
class BuiltinPrinterPort : public PrinterPort {
public:
    BuiltinPrinterPort();

    QStringList printers() override;
    int printer_index() override;
    QString printer_name() override;
    QString device_name() override;
    QString default_printer() override;
    void select_printer(const QString& name) override;
    int dpi_x() override { return dpi_; }
    int dpi_y() override { return dpi_; }
    QSize physical_page_px() override;
    QSize printable_page_px() override;

    // Paper size in tenths of a millimetre (A4: 2100 x 2970) and resolution.
    void set_paper(int width_tenth_mm, int height_tenth_mm);
    void set_dpi(int dpi) { dpi_ = dpi; }

private:
    bool selected_ = false;
    int dpi_ = 300;
    int width_tenth_mm_ = 2100;
    int height_tenth_mm_ = 2970;
};

} // namespace morv
