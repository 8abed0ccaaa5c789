#pragma once
// The glyphs of the speed bar's buttons, drawn rather than shipped as files.

#include <QIcon>
#include <QString>

namespace morv {

// The glyph of a speed button by its name ("btn_load"...); a null icon for the buttons
// that show a caption instead ("A", "I").
QIcon speed_bar_glyph(const QString& button);

} // namespace morv
