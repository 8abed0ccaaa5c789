/*
 * Builds the printer list by moving one local printer object through the installed names and
 * copying out what each destination offers.
 */
#include "printer_inventory.h"

#include "printer.h"

#include "support/errors.h"

namespace morv {

QList<PrinterDescription> describe_printers() {
    TPrinter printer;
    QList<PrinterDescription> result;
    const QString default_name = printer.default_printer();
    const QStringList names = printer.GetPrinters();
    for (int i = 0; i < names.size(); ++i) {
        PrinterDescription d;
        d.name = names[i];
        d.device = printer.GetDeviceOfName(names[i]);
        d.is_default = names[i] == default_name;
        // The try is inside the loop, so a printer that cannot be selected keeps its name and
        // device with available still false, and the loop goes on.
        try {
            printer.SetPrinterIndex(i);
            if (const DestinationInfo* info = printer.destination()) {
                d.available = true;
                d.media = info->media;
                d.resolutions = info->resolutions;
                d.trays = printer.bin_names();
            }
        } catch (const Error&) {
            // Listed, but it cannot say what it offers.
        }
        result << d;
    }
    return result;
}

} // namespace morv
