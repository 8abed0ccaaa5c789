#pragma once
// Finding files whose names come from report files written on Windows: "\" separators
// and drive letters are converted, and a name that does not exist exactly is matched
// case-insensitively in its folder.

#include <QString>

namespace morv {

// "C:\reports\a.mrv" -> "/reports/a.mrv", "sub\a.mrv" -> "sub/a.mrv".
QString from_windows_path(const QString& name);

// The path of an existing file: the name as given, else the one entry of its folder whose
// name matches case-insensitively (the first in name order). Empty when neither exists.
QString existing_file(const QString& path);

// The name with its extension set: an extension of at most three characters after the
// last dot is replaced, otherwise the extension is appended. An empty extension keeps it.
QString with_extension(const QString& name, const QString& extension);

// The first existing candidate: the name itself when it has a folder part; then for each
// folder of the ";"-separated list, folder + name and folder + bare file name; last, the
// bare file name in the current folder. Empty when none exists.
QString find_file_on_path_list(const QString& name, const QString& list,
                               const QString& extension = QString());

} // namespace morv
