/*
 * Hands a Qt file chooser to the report file code and installs the object dialogs, both through
 * one call.
 */
#include "designer_windows.h"

#include "designer/dialogs/object_dialogs.h"
#include "model/globale.h"
#include "model/report_file/report_file_hooks.h"
#include "platform_ui/dialog_host.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace morv {

namespace {

// Saving lets the user type a new name, while opening requires an existing file. Cancelling gives
// an empty string, which the caller has to take as no choice.
QString choose_file(bool for_save) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(for_save ? QStringLiteral("Savedlg") : QStringLiteral("opendlg"));
    dialog.setNameFilter(QStringLiteral("Files di Morvane (*.MRV *.mrv)"));
    dialog.setDefaultSuffix(Tglobale::default_extension);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (for_save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // There may be no global context yet, so a name is proposed only when one exists and
        // already has a file.
        if (Tglobale* g = globale_if_any(); g && !g->file_name.isEmpty())
            dialog.selectFile(g->file_name);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (exec_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void install_designer_windows() {
    set_report_file_chooser(choose_file);
    install_object_dialogs();
}

} // namespace morv
