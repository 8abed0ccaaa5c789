#pragma once
// Inside the data folder: pieces of the messages about sections and objects.

#include <QString>

namespace morv::detail {

// " (page N)" when the report has more than one logical page, else empty.
QString page_part();
// "Morvane: " + the report's file name, the caption of the scripts' failures.
QString script_caption();
// The lines of a list joined with spaces and trimmed.
QString joined_with_spaces(const QStringList& lines);

} // namespace morv::detail
