#pragma once
// How the windows of the UI libraries run a modal dialog: the interaction installed
// decides. The Qt one shows the dialog; the scripted one hands it to a test's handler.

class QDialog;

namespace morv {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Returns QDialog::exec's result.
    virtual int exec_dialog(QDialog& dialog) = 0;
};

// Runs a modal dialog through the installed interaction. An interaction that shows no
// windows (a command-line host's) leaves it unshown and rejected.
int exec_dialog(QDialog& dialog);

} // namespace morv
