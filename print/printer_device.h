#pragma once
#include <QString>

namespace morv {

// One entry of the printer list.
struct TPrinterDevice {
    QString Driver; // always empty here: destinations carry no driver name
    QString Device; // the destination's name
    QString Port;   // may be empty

    // The entry serves a request for (device, port) when the device is the same and the
    // entry has no port or the same one; the request's port is then taken.
    bool IsEqual(const QString& device, const QString& port) {
        if (Device != device || (!Port.isEmpty() && Port != port))
            return false;
        Port = port;
        return true;
    }
};

} // namespace morv
