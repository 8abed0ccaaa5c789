/*
 * Hands install_window a Qt file dialog for report_browse_request; folder and initial name arrive
 * in the request, and the pick returns in its chosen field.
 */
#include "report_browser.h"

#include "print/report_browse_port.h"

#include <QFileDialog>
#include <QFileInfo>

namespace morv {

namespace {

bool browse_reports(report_browse_request& request) {
    QFileDialog dialog(nullptr);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("MRV"));
    dialog.setNameFilter(QStringLiteral("Files di Morvane (*.MRV)"));
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    // Only the file name is preselected: "dir/A.MRV" gives "A.MRV", so its folder part does not
    // override request.folder.
    if (!request.initial_name.isEmpty())
        dialog.selectFile(QFileInfo(request.initial_name).fileName());
    // On cancel, chosen stays untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.chosen = dialog.selectedFiles().front();
    return true;
}

} // namespace

void install_report_browser() {
    install_window<report_browse_request>(browse_reports);
}

} // namespace morv
