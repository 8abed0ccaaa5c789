#pragma once
// Fonts the tests draw with that no Debian package brings: scripts/install.sh fetches
// them once, so that no test reaches the network.

#include <QString>

namespace morv::test {

// The folder the install script fills (MORVANE_FONT_DIR, else /usr/local/share/morvane/fonts).
QString installed_fonts_dir();
// The free Code 39 font of @fontsource/libre-barcode-39; empty when it was not installed.
QString barcode_font_file();

} // namespace morv::test
