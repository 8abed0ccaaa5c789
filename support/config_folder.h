#pragma once
#include <QString>

namespace morv {

// The per-user configuration folder: $MORVANE_CONFIG_DIR when set, else
// $XDG_CONFIG_HOME/morvane (default ~/.config/morvane). Created on first use.
QString config_folder();
// A file inside the configuration folder.
QString config_file(const QString& name);

} // namespace morv
