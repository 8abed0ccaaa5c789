#pragma once
// The file dialog in which a host of the runtime library lets the user choose a report
// file ("Files di Morvane (*.MRV)", default extension ".MRV", the file must exist). A UI
// library answers it; without a window the choice counts as cancelled.

#include "support/interaction.h"

#include <QString>

namespace morv {

struct report_browse_request : window_request {
    QString folder;       // in: the folder the dialog opens in
    QString initial_name; // in: the file name offered
    QString chosen;       // out: the chosen file's full path
};

} // namespace morv
