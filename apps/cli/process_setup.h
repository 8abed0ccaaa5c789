#pragma once
// What every program does around its QApplication: a private runtime folder when the
// session has none, the offscreen platform for tools started without a display, and the
// translation of the programs' own texts when one is installed.

class QCoreApplication;

namespace morv::cli {

// Before the application object exists. Without a usable XDG_RUNTIME_DIR (as root, under
// cron, in a container) Qt warns on standard error; the process gets the user's own
// folder under the temporary folder instead ("morvane-runtime-UID", 0700, owned by the
// user), or a fresh one of its own when that name is taken by someone else.
void provide_runtime_folder();

// Before the application object exists: a command-line tool runs without a display too.
void use_offscreen_without_display();

// After the application object exists: loads "morvane_<language>.qm" from the installed
// share/morvane/translations (beside bin/) and Qt's own "qtbase_<language>.qm", each when
// there is one for the user's language.
void install_translation(QCoreApplication& app);

} // namespace morv::cli
