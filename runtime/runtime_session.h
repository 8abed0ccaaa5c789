#pragma once
// The runtime library's side of the process: the thread that loaded it, the Qt
// application and the print engine it starts once, whether it may open windows, and the
// last-error texts of the job slots, which any thread may read.

#include <QString>

namespace morv::rt {

// Noted once, when the library is loaded.
void remember_loading_thread();
bool on_loading_thread();
inline const QString wrong_thread_text =
    QStringLiteral("Chiamata da un thread diverso da quello che ha caricato la libreria");

// Starts the Qt application (unless the host runs one) and the print engine, once. Without
// a display the offscreen platform serves and no window opens. Raises Error when the host's
// own Qt application has no graphical side.
void start_engine();
// True when the library opens real windows (a display, widgets): the preview, the print
// dialog, the file dialog, message boxes. Otherwise messages go to standard error.
bool windows_available();

// The last error of a job slot (0 for calls that name no open job). It stays after the job
// closes, until the slot opens again. Written to the debug log too.
void set_last_error(int job, const QString& text);
// The text, or nothing when none was ever recorded for that slot.
bool read_last_error(int job, QString& text);
void clear_last_error(int job);

} // namespace morv::rt
