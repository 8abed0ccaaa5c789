#pragma once
// What the report model asks of the printer layer: which printers exist, which one is
// selected, and the selected printer's densities and page sizes. The print layer's
// process-wide Printer installs itself here (spooler destinations and the built-in PDF
// printer); until then the built-in PDF printer alone answers. The calls are not const:
// the printer list and the default printer are found on first use.

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace morv {

class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    // Display names of the installed printers, in the layer's order.
    virtual QStringList printers() = 0;
    // Index of the selected printer in printers(), -1 when none is selected.
    virtual int printer_index() = 0;
    // Display name and device name of the selected printer (empty when none).
    virtual QString printer_name() = 0;
    virtual QString device_name() = 0;
    // The system's default printer (empty when there is none).
    virtual QString default_printer() = 0;
    // Selects a printer by display name; throws morv::Error when it cannot.
    virtual void select_printer(const QString& name) = 0;

    // Selected printer, in its current orientation.
    virtual int dpi_x() = 0;
    virtual int dpi_y() = 0;
    virtual QSize physical_page_px() = 0;
    virtual QSize printable_page_px() = 0;
};

PrinterPort& printer_port();
std::unique_ptr<PrinterPort> set_printer_port(std::unique_ptr<PrinterPort> next);
// The installed port, or null when none was installed yet (printer_port() would install
// the built-in stand-in).
PrinterPort* installed_printer_port();

// Name of the built-in printer that writes PDF files.
QString builtin_pdf_printer_name();
// False when MORVANE_PDF_PRINTER=0 removes the built-in printer.
bool builtin_pdf_printer_enabled();

} // namespace morv
