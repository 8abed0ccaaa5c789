#pragma once
// The one way a failure or a notice reaches the user. show_error is called from inside
// an exception handler: it adds the text of the exception being handled, logs errors to
// "runtime_errors.txt" in the configuration folder and shows the error dialog.

#include "errors.h"

#include <QString>

#include <cerrno>
#include <utility>

namespace morv {

// The flags word of show_error that marks an error proper: logged before it is shown.
inline constexpr unsigned error_flags = 16;

// message + CR LF CR LF + the current exception's text (the exception text alone when the
// message is empty); shown in the error dialog; returns the button's answer:: code.
int show_error(const QString& message, const QString& caption, unsigned flags = error_flags);

// One beep, then a task-modal message box; returns its answer:: code.
int show_message(const QString& text, const QString& caption, unsigned flags);
int show_message_no_beep(const QString& text, const QString& caption, unsigned flags);

// The message, CR LF CR LF and the system's text for error_code (errno at the call by
// default); nothing after the line breaks when the code is 0.
int show_system_error(const QString& message, const QString& caption, unsigned flags,
                      int error_code = errno);
// The system's text for an error code, or "Errore di sistema N" when it has none.
QString system_error_text(int error_code);

// The message of the exception being handled; empty outside a handler.
QString current_exception_text();
// What show_error shows for a message, inside or outside a handler.
QString compose_error_text(const QString& message);

QString error_log_path();
// Appends one entry to the error log; failures are swallowed.
void write_error_log_entry(const QString& text);

void copy_to_clipboard(const QString& text);

// The error dialog's memo text: the SQL Anywhere driver prefix and the "General SQL error."
// line each become a line break (any case). The log and the copies keep the plain text.
QString error_dialog_memo_text(const QString& text);

// The edge of a user operation: runs f; an abandon ends it silently, any other exception
// is shown with show_error(message, caption, 16). True when f completed.
template <class F> bool guarded(const QString& message, const QString& caption, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const Abandon&) {
        return false;
    } catch (...) {
        show_error(message, caption, error_flags);
        return false;
    }
}

} // namespace morv
