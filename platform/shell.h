#pragma once
// Opening files with the program the desktop associates with their type, the machine's
// name, and the registration of report files (".MRV") with the desktop.

#include <QString>

namespace morv {

// Opens a file with its associated program. An empty name only beeps. With dir_list
// (";"-separated folders) the file is looked up along it first. Unless skip_direct is
// set, the program of the file's MIME type (xdg-mime) is started directly from its
// desktop entry; otherwise, or when that fails, xdg-open is asked, and its failure is
// shown (caption "Apri file"): the reason, two line breaks and the file name.
// True when a program was started.
bool open_with_associated_program(const QString& file, bool skip_direct = false,
                                  const QString& dir_list = QString());

// Makes open_with_associated_program the debug log's way of opening its file.
void install_debug_log_open_hook();

// The machine's name, cached; "unknown" (not cached) when the system gives none.
QString computer_name();

// The MIME type of report files.
QString mrv_mime_type();
// Registers ".MRV" files with the desktop for the running program: the MIME type (glob
// "*.mrv", any case) in the user's MIME database, a desktop entry "morvane.desktop" in
// the user's applications folder whose Exec is the program followed by the file, and that
// entry as the type's default. Throws morv::Error with the tool's message on failure.
void register_mrv_association();

} // namespace morv
