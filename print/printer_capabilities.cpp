/*
 * Fills the printer's cache from a device-mode record and reports which settings the record
 * states; a zero left in the cache means the device must still be asked.
 */
#include "printer_capabilities.h"

#include "paper_sizes.h"
#include "support/debug_log.h"

namespace morv {

PrinterCapabilities SetPrinterCapabilities(const DeviceMode& mode, PrinterCache& cache) {
    if (mode.has(dm::y_resolution) || mode.print_quality > 0) {
        cache.dpi_x = mode.print_quality;
        cache.dpi_y = mode.y_resolution;
        // Different densities are left to the device to report.
        if (cache.dpi_x != cache.dpi_y) {
            // A record of 600 by 300 ends as 0 and 0, and so does one that states a single
            // direction.
            cache.dpi_x = 0;
            cache.dpi_y = 0;
        }
    }
    get_paper_size(mode, cache.paper_width, cache.paper_height);
    const QString where = QStringLiteral("SetPrinterCapabilities()");
    // The record's own length fills in only where the paper lookup left zero, so a size found by
    // code wins.
    if (cache.paper_height == 0 && mode.paper_length != 0) {
        cache.paper_height = mode.paper_length;
        trace(QStringLiteral("paperLenght = %1 mm").arg(mode.paper_length), where);
    }
    if (cache.paper_width == 0 && mode.paper_width != 0) {
        cache.paper_width = mode.paper_width;
        trace(QStringLiteral("paperWidth = %1 mm").arg(mode.paper_width), where);
    }
    PrinterCapabilities caps;
    caps.orientation = mode.has(dm::orientation);
    caps.copies = mode.has(dm::copies);
    caps.collation = mode.has(dm::collate);
    return caps;
}

} // namespace morv
