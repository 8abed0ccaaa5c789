#pragma once
// What the printer layer learns from a device-mode record: the cached resolution and
// paper size, and which settings the printer lets a document change.

#include "device_mode.h"

namespace morv {

// The four numbers the printer caches; 0 = still to be asked of the device.
struct PrinterCache {
    int dpi_x = 0;
    int dpi_y = 0;
    int paper_height = 0; // tenths of a millimetre
    int paper_width = 0;
    friend bool operator==(const PrinterCache&, const PrinterCache&) = default;
};

struct PrinterCapabilities {
    bool copies = false;
    bool orientation = false;
    bool collation = false;
    friend bool operator==(const PrinterCapabilities&, const PrinterCapabilities&) = default;
};

// Reads a record into the cache: a stated resolution (kept only when both directions
// agree), the paper code's size, else the record's paper length and width (with their
// traces under "SetPrinterCapabilities()"); returns the capabilities the record states.
PrinterCapabilities SetPrinterCapabilities(const DeviceMode& mode, PrinterCache& cache);

} // namespace morv
