#pragma once
// Macros at the head of an SQL text (or a formula): lines "#NAME=value" declare them, the
// first other line starts the text they are replaced in.

#include <QString>

namespace morv {

// Drops the declarations (and the blank lines among them) and replaces every macro name
// in the rest, ignoring case, the longest names first. A "#" line without "=" raises
// "Dichiarazione di macro priva del segno di assegnazione".
QString expand_macros(const QString& text);

} // namespace morv
