#pragma once
// The printers as the printer layer sees them, with what each offers: for listings (the
// report tool, the printer settings).

#include "platform/spooler_types.h"

#include <QList>
#include <QString>

namespace morv {

struct PrinterDescription {
    QString name; // display name
    QString device;
    bool is_default = false;
    bool available = false; // false when the destination could not be asked
    QList<SpoolerMedia> media;
    QList<SpoolerResolution> resolutions;
    QStringList trays; // bin names, in bin order
};

// Every printer of a fresh printer object (the process-wide one is left alone).
QList<PrinterDescription> describe_printers();

} // namespace morv
