/*
 * Finds the fonts the tests draw with, in a folder that an environment variable can replace; an
 * empty variable counts as unset.
 */
#include "fonts.h"

#include <QFileInfo>

namespace morv::test {

QString installed_fonts_dir() {
    const QString overridden = qEnvironmentVariable("MORVANE_FONT_DIR");
    return overridden.isEmpty() ? QStringLiteral("/usr/local/share/morvane/fonts") : overridden;
}

QString barcode_font_file() {
    const QString file =
        installed_fonts_dir() + QStringLiteral("/node_modules/@fontsource/libre-barcode-39/files/"
                                               "libre-barcode-39-latin-400-normal.woff");
    // The empty result lets a caller tell a missing font.
    return QFileInfo::exists(file) ? file : QString();
}

} // namespace morv::test
