#pragma once
// The one way the system writes a user's file (reports, logical-page files, settings,
// PDF output): at every instant the file's name holds either the complete old file or
// the complete new one, and a failure leaves the old file and its backup as they were.
//
// The steps: the target is checked (only a regular file, or a symbolic link to one, may
// be replaced); the new content goes into a temporary file in the target's folder and is
// flushed to the disk; the old file becomes the backup as a hard link (a copy where links
// fail); the temporary file is renamed over the target and the folder is flushed. The
// new file keeps the old one's permission bits and, where allowed, its owner and group;
// a file that did not exist gets the usual mode under the umask.

#include "errors.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace morv {

// A save that did not happen. text() is the reason in the system's words, for example
// "Impossibile salvare <r.mrv>: è una cartella" or the system's own error text; nothing
// of the old file or its backup has changed.
class save_failure : public Error {
public:
    using Error::Error;
};

struct save_backup {
    QString path; // where the previous file is kept
    // Called when the backup cannot be made. Returning saves without a backup; raising
    // (abandon) stops the save with nothing touched.
    std::function<void()> on_failure;
};

// Raises save_failure when path exists and may not be replaced: a folder, a device, a
// FIFO, a socket, a dangling symbolic link or a link to anything but a regular file.
void check_save_target(const QString& path);

// Writes data to path as described above. With a backup, an existing old file is kept
// under backup->path first, unless that name is the target itself (then none is kept).
void save_file(const QString& path, const QByteArray& data, const save_backup* backup = nullptr);

// The same for content too large to hold in memory, or written by a library that wants a
// file name: produce writes the whole content into the temporary file it is given (beside
// the target), writing into that file rather than replacing it. When produce raises, the
// temporary file is removed and the target stays as it was.
void save_file_from(const QString& path,
                    const std::function<void(const QString& temporary)>& produce,
                    const save_backup* backup = nullptr);

} // namespace morv
