#pragma once
// Free temporary file names and the files to delete when the program ends.

#include <QString>
#include <QStringList>

namespace morv {

// This process's private folder for temporary files: a fresh folder inside
// QDir::tempPath() that only this user can enter, removed when the process ends.
QString temporary_folder();

// A free name "tmp_J_" + n + suffix (n = 1..13) in temporary_folder(): the first that can be
// created exclusively is created and deleted again. Throws morv::Error when none can.
QString temporary_file_name(const QString& suffix);

// Files made during the run and deleted at exit (or by delete_registered_temporary_files).
void register_temporary_file(const QString& path);
QStringList registered_temporary_files();
// Deletes them all, ignoring failures, and empties the list.
void delete_registered_temporary_files();

} // namespace morv
