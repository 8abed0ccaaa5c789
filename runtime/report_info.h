#pragma once
// What a host asks without a job: a report's description, the library's version and
// signature, and a report chosen in a file dialog.

#include <QString>

namespace morv::rt {

inline constexpr int library_version = 571; // 256 * major + minor: 2.59

// The third line of the report found on the search path (found says whether it was);
// empty when not found, the file name and " (non disponibile)" when it cannot be read.
QString report_description(const QString& name, const QString& search_path, bool& found);

// "Stampe eseguite da", a blank or a line break, "MORVANE per Windows ver 2.59".
QString version_signature(bool single_line);

// The name a host receives for a chosen file: lower case, cut to max_length, without the
// first search-path folder it starts with and without ".mrv".
QString browsed_name(const QString& chosen, const QString& search_path, int max_length);

// Opens the file dialog (when the library shows windows); true with the name (as above)
// when a file was chosen.
bool browse_report(const QString& search_path, QString& name, int max_length);

} // namespace morv::rt
