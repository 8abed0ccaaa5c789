#pragma once
// The debug log: a plain-text trace beside the report (its path with the extension ".LOG")
// of the SQL a print run sends and, with log_all_events, of the named trace points.
// Written in UTF-8 with LF line ends; it only grows.

#include <QString>

#include <functional>

namespace morv {

// The facts the log needs from the global context, which lives in a higher layer.
struct DebugLogContext {
    virtual ~DebugLogContext() = default;
    virtual bool sql_debug() const = 0;
    virtual bool log_all_events() const = 0;
    virtual QString report_file_name() const = 0;
    virtual int logical_page_count() const = 0;
    virtual int current_logical_page() const = 0;
};

// Borrowed; nullptr = no global context (then nothing is written).
void set_debug_log_context(const DebugLogContext* context);
const DebugLogContext* debug_log_context();

// The report's path with its extension replaced by ".LOG"; empty without a report name.
QString debug_log_path();

// At the start of a print run: opens the log (when sql_debug is on) and writes the banner.
void debug_log_open();
bool debug_log_is_open();
// One entry: header, the text as a statement (";" added) or as SQL comment lines.
void debug_log_entry(const QString& text, const QString& label, bool note);
// An entry labelled label + " [" + database name + "]".
void debug_log_query(const QString& sql, const QString& database_name, const QString& label,
                     bool note);
// At the end of a print run: the closing banner.
void debug_log_close();

// A trace point: a note in the log with log_all_events; on screen, whatever the settings,
// while Shift and Ctrl are held and either force is set or Alt is held too.
void trace(const QString& text, const QString& where, bool force = false);

// Opens a file with the program associated with it and reports its own failures; true
// when it started. The platform layer installs the real one; the default opens nothing.
using OpenFileHook = std::function<bool(const QString& file)>;
// Returns the previous hook; an empty hook restores the default.
OpenFileHook set_debug_log_open_hook(OpenFileHook hook);

// The designer's "Apri DEBUG log" and "Elimina DEBUG log".
bool view_debug_log();
void delete_debug_log();

// "Report in esecuzione in modalità debug", with " [avanzata]" when all events are logged.
QString debug_mode_notice(bool log_all_events);

} // namespace morv
