#pragma once
// Line breaks of texts written to the plain-text logs.

#include <QString>

namespace morv {

// The system's texts break lines with CR LF; the logs are Linux text files, so every
// CR LF, lone CR or LF becomes one LF.
QString log_lines(const QString& text);
// The text without its trailing line breaks (CR and LF in any order).
QString without_trailing_line_breaks(const QString& text);

} // namespace morv
