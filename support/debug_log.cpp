/*
 * Keeps one append-only log file in a process-wide state and writes banners and entries to it.
 * debug_log_open has to succeed first; until then, and after debug_log_close or a failed write,
 * entries are dropped without a word. Queries and trace notes both pass through debug_log_entry,
 * which checks the settings again each time. A write error travels as an exception from
 * write_entry to debug_log_entry, which closes the log and shows a dialog, so the caller's print
 * run does not see it.
 */
#include "debug_log.h"

#include "data.h"
#include "error_messages.h"
#include "interaction.h"
#include "log_text.h"
#include "product.h"
#include "secrets.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <memory>

namespace morv {

namespace {

// file and open are set together in debug_log_open and cleared together in close_file; the context
// and the hook outlive a run.
struct DebugLogState {
    const DebugLogContext* context = nullptr;
    std::unique_ptr<QFile> file;
    bool open = false; // only after the opening banner was written
    OpenFileHook open_hook;
};

DebugLogState& state() {
    static DebugLogState s;
    return s;
}

QString timestamp() {
    return log_timestamp(QDateTime::currentDateTime(), true);
}

// Writes one line; false when the file refused it.
bool write_line(QFile& file, const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    return file.write(bytes) == bytes.size();
}

void close_file() {
    auto& s = state();
    s.open = false;
    s.file.reset();
}

void write_closing_banner() {
    auto& s = state();
    if (!s.file)
        return;
    write_line(*s.file, QStringLiteral("|||||||||||| end of print ") + timestamp() +
                            QStringLiteral(" ||||||||||||"));
    write_line(*s.file, QString());
    s.file->flush();
}

// ChangeFileExt: the extension after the last "." of the file name part is replaced.
QString with_log_extension(const QString& name) {
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // The dot counts only after the last separator: "a.b/report" becomes "a.b/report.LOG", while
    // "a/report.x" becomes "a/report.LOG".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > slash ? name.left(dot) : name;
    return base + QStringLiteral(".LOG");
}

// Keeps the log readable as SQL: a statement gets a ";" unless it ends in one, and a note gets
// "--" and a tab before each line, as a bare second line would read as a statement. Empty text
// stays empty, and write_entry then leaves the body out.
QString entry_body(const QString& text, bool note) {
    const QString body = log_lines(without_trailing_line_breaks(text));
    if (body.isEmpty())
        return body;
    if (!note)
        return body.endsWith(QLatin1Char(';')) ? body : body + QLatin1Char(';');
    QString comment = QStringLiteral("--\t") + body;
    comment.replace(QLatin1Char('\n'), QStringLiteral("\n--\t"));
    return comment;
}

void write_entry(QFile& file, const DebugLogContext& context, const QString& text,
                 const QString& label, bool note) {
    QString header = QStringLiteral("/******************** ") + timestamp() + QLatin1Char(' ');
    if (context.logical_page_count() > 1)
        header += QStringLiteral("-- page ") + QString::number(context.current_logical_page()) +
                  QStringLiteral(" -- ");
    header += masked_text(label) + QStringLiteral(" */");
    bool ok = write_line(file, header);
    const QString body = entry_body(masked_text(text), note);
    // Masking comes before the ";" and comment marks are added, so it works on the text as the
    // caller gave it.
    if (ok && !body.isEmpty())
        ok = write_line(file, body);
    // The flush pushes each entry out at once, so the log is current if the program dies, and
    // brings a delayed write error to light here.
    ok = ok && write_line(file, QString()) && file.flush();
    if (!ok)
        throw Error(file.errorString());
}

} // namespace

// The pointer is kept, not the object: pass nullptr before the context is destroyed.
void set_debug_log_context(const DebugLogContext* context) {
    state().context = context;
}
const DebugLogContext* debug_log_context() {
    return state().context;
}

QString debug_log_path() {
    const DebugLogContext* context = state().context;
    if (!context || context->report_file_name().isEmpty())
        return {};
    return with_log_extension(context->report_file_name());
}

void debug_log_open() {
    auto& s = state();
    // A second call during a run does nothing, so there is no second banner.
    if (s.open || !s.context || !s.context->sql_debug())
        return;
    close_file();
    const QString path = debug_log_path();
    if (path.isEmpty())
        return;
    // The file stays in a local until the banner is flushed; an early return then closes it and
    // leaves the state shut.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const bool written = write_line(*file, QStringLiteral("||||||||||||||||| start of print ") +
                                               timestamp() + QStringLiteral(" |||||||||||||")) &&
                         file->flush();
    if (!written)
        return; // the log stays closed for the run
    s.file = std::move(file);
    s.open = true;
}

bool debug_log_is_open() {
    return state().open;
}

void debug_log_entry(const QString& text, const QString& label, bool note) {
    auto& s = state();
    // sql_debug is asked again for each entry, so switching it off in mid-run silences the log
    // without closing it.
    if (!s.context || !s.context->sql_debug() || !s.open || !s.file)
        return;
    try {
        write_entry(*s.file, *s.context, text, label, note);
    } catch (...) {
        // Closed first, so that nothing the dialog does can write into a broken log.
        write_closing_banner();
        close_file();
        // show_error adds the text of the exception being handled, so this call must stay inside
        // the catch block. With the log now closed, later entries return early and the dialog is
        // not repeated for each one.
        show_error(QStringLiteral("Errore durante la generazione del file di LOG"), product_name(),
                   error_flags);
    }
}

void debug_log_query(const QString& sql, const QString& database_name, const QString& label,
                     bool note) {
    debug_log_entry(sql, label + QStringLiteral(" [") + database_name + QLatin1Char(']'), note);
}

void debug_log_close() {
    auto& s = state();
    // The context is not consulted, so a log that was opened gets its closing banner even if
    // sql_debug has since been turned off.
    if (s.open)
        write_closing_banner();
    close_file();
}

// The two outputs are independent. The note still needs sql_debug and an open log, since it goes
// through debug_log_entry; the dialog depends on the keys held at this moment, and force merely
// replaces Alt.
void trace(const QString& text, const QString& where, bool force) {
    const DebugLogContext* context = state().context;
    if (context && context->log_all_events())
        debug_log_entry(text, where, true);
    const KeyState keys = ui().keyboard();
    if (keys.shift && keys.ctrl && (force || keys.alt))
        show_error(text, where, 0);
}

// Handing back the old hook lets a caller install its own for a while and then restore the former
// one.
OpenFileHook set_debug_log_open_hook(OpenFileHook hook) {
    auto previous = std::move(state().open_hook);
    state().open_hook = std::move(hook);
    return previous;
}

bool view_debug_log() {
    const auto& hook = state().open_hook;
    return hook ? hook(debug_log_path()) : false;
}

// Each outcome ends in a message with the path, so nothing is returned. The existence test
// separates a missing file from one that could not be removed.
void delete_debug_log() {
    const QString path = debug_log_path();
    const QString where = QStringLiteral("\r\n\r\n") + path;
    if (path.isEmpty() || !QFile::exists(path)) {
        show_message(QStringLiteral("File non esistente o non accessibile") + where, product_name(),
                     mb::icon_error);
    } else if (QFile::remove(path)) {
        show_message(QStringLiteral("Debug log eliminato") + where, product_name(),
                     mb::icon_information);
    } else {
        show_message(QStringLiteral("IMPOSSIBILE eliminare il debug log") + where, product_name(),
                     mb::icon_error);
    }
}

QString debug_mode_notice(bool log_all_events) {
    QString text = QStringLiteral("Report in esecuzione in modalità debug");
    if (log_all_events)
        text += QStringLiteral(" [avanzata]");
    return text;
}

} // namespace morv
