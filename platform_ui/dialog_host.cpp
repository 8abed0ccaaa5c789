/*
 * Cross-casts the installed interaction to DialogHost; a null result means it cannot show dialogs.
 */
#include "dialog_host.h"

#include "support/interaction.h"

#include <QDialog>

namespace morv {

int exec_dialog(QDialog& dialog) {
    auto* host = dynamic_cast<DialogHost*>(&ui());
    return host ? host->exec_dialog(dialog) : int(QDialog::Rejected);
}

} // namespace morv
