#pragma once
// Replacing a file so that a failure never leaves a damaged one behind.

#include <QByteArray>
#include <QString>

#include <functional>

namespace morv {

// Writes data under a temporary name in the folder of path and flushes it to the disk;
// then runs before_replace (the backup of the old file, which may abandon) and only then
// moves the new file into place. On any failure the temporary file is removed, the file
// at path is untouched (unless before_replace moved it) and an Error is raised.
void write_file_replacing(const QString& path, const QByteArray& data,
                          const std::function<void()>& before_replace = {});

} // namespace morv
