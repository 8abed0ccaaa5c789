#pragma once
// What the report model asks of the printer layer: which printers exist, which one is
// selected, and the selected printer's densities and page sizes. The print layer
// installs the full implementation (spooler destinations and the built-in PDF printer);
// until then the built-in PDF printer alone answers.

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace morv {

class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    // Display names of the installed printers, in the layer's order.
    virtual QStringList printers() const = 0;
    // Index of the selected printer in printers(), -1 when none is selected.
    virtual int printer_index() const = 0;
    // Display name and device name of the selected printer (empty when none).
    virtual QString printer_name() const = 0;
    virtual QString device_name() const = 0;
    // The system's default printer (empty when there is none).
    virtual QString default_printer() const = 0;
    // Selects a printer by display name; throws morv::Error when it cannot.
    virtual void select_printer(const QString& name) = 0;

    // Selected printer, in its current orientation.
    virtual int dpi_x() const = 0;
    virtual int dpi_y() const = 0;
    virtual QSize physical_page_px() const = 0;
    virtual QSize printable_page_px() const = 0;
};

PrinterPort& printer_port();
std::unique_ptr<PrinterPort> set_printer_port(std::unique_ptr<PrinterPort> next);

// Name of the built-in printer that writes PDF files.
QString builtin_pdf_printer_name();
// False when MORVANE_PDF_PRINTER=0 removes the built-in printer.
bool builtin_pdf_printer_enabled();

} // namespace morv
