#pragma once
// Moving a whole file to and from the clipboard as plain text. The file holds
// Windows-1252 bytes, like the clipboard record of copied objects.

#include <QString>

namespace morv {

// Puts the file's content on the clipboard. A failure is shown (caption "Clipboard"),
// beeps and abandons the caller's operation.
void file_to_clipboard(const QString& file_name);
// Writes the clipboard's text into the file (created or emptied); nothing when the
// clipboard holds no text. Failures as for file_to_clipboard.
void clipboard_to_file(const QString& file_name);

} // namespace morv
