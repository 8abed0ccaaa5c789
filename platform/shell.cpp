/*
 * Opens files with their associated programs and registers report files with the desktop, mostly
 * by running the xdg tools. Opening has two stages: start_directly() asks xdg-mime for the type
 * and its desktop entry and starts that program itself, and if this yields nothing,
 * open_with_shell() hands the file to xdg-open and turns its outcome into a classic shell number.
 * failure_text() words such a number for the message box. Registration runs its steps in a fixed
 * order, and the MIME type and the desktop file name must be the same in each of them.
 */
#include "shell.h"

#include "desktop_entry.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/hourglass.h"
#include "support/path_lookup.h"
#include "support/system_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace morv {

namespace {

// Both the name of the file written to the applications folder and the name given to "xdg-mime
// default"; the two must agree for the association to be found.
const QString desktop_id = QStringLiteral("morvane.desktop");

// The initial values describe a tool that never ran. A result counts as good only when finished is
// set and exit_code is 0, which is what the callers test.
struct ToolResult {
    bool started = false;
    bool finished = false;
    int exit_code = -1;
    QString out;
    QString err;
};

// Runs a helper tool with arguments as a list (no shell) and no standard input.
ToolResult run_tool(const QString& program, const QStringList& args, int timeout_ms = 30000) {
    ToolResult result;
    QProcess process;
    // A tool that tries to read input gets end of file at once instead of waiting for the user.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    result.started = process.waitForStarted();
    if (!result.started) {
        result.err = process.errorString();
        return result;
    }
    result.finished = process.waitForFinished(timeout_ms);
    if (!result.finished) {
        // After the time limit the tool is killed and then waited for, so that it has really ended
        // before its exit status and output are read. finished stays false, which marks the
        // timeout.
        process.kill();
        process.waitForFinished();
    }
    // A crashed or killed tool has no meaningful exit code, so -1 stands in and cannot be mistaken
    // for success.
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// The first line of a tool's answer, cut at ";" (xdg-mime may add parameters or lists).
QString first_answer(const ToolResult& result) {
    // Any failure becomes an empty string, so callers need only one test. An answer of
    // "text/plain; charset=utf-8" is reduced to "text/plain".
    if (!result.finished || result.exit_code != 0)
        return QString();
    const QString line = result.out.section(QLatin1Char('\n'), 0, 0);
    return line.section(QLatin1Char(';'), 0, 0).trimmed();
}

QString mime_type_of(const QString& file) {
    return first_answer(run_tool(QStringLiteral("xdg-mime"),
                                 {QStringLiteral("query"), QStringLiteral("filetype"), file}));
}

QString default_desktop_of(const QString& mime) {
    return first_answer(run_tool(QStringLiteral("xdg-mime"),
                                 {QStringLiteral("query"), QStringLiteral("default"), mime}));
}

// The direct start from the type's desktop entry; false when there is no association or
// the program cannot be started. Terminal programs are left to xdg-open, which knows
// whether a terminal is at hand.
bool start_directly(const QString& file) {
    // Each step needs the result of the one before: file, MIME type, desktop file name, entry,
    // command line. Whichever is missing ends the attempt quietly, and the caller goes on to
    // xdg-open.
    const QString mime = mime_type_of(file);
    if (mime.isEmpty())
        return false;
    const QString desktop_file = find_desktop_file(default_desktop_of(mime));
    if (desktop_file.isEmpty())
        return false;
    const auto entry = read_desktop_entry(desktop_file);
    if (!entry || entry->terminal)
        return false;
    QStringList args = expand_exec(*entry, file);
    if (args.isEmpty())
        return false;
    // The first element of the expanded command is the program and the rest are its arguments.
    // They stay a list, so blanks in the file name need no quoting.
    const QString program = args.takeFirst();
    // Detached, so the program outlives this one. True means only that it was started, not that it
    // could read the file.
    return QProcess::startDetached(program, args, QDir::currentPath());
}

// The classic shell's result numbers: above 32 is success.
constexpr int shell_ok = 33;
constexpr int shell_file_not_found = 2;
constexpr int shell_path_not_found = 3;
constexpr int shell_access_denied = 5;
constexpr int shell_no_association = 31;
constexpr int shell_not_started = 127; // xdg-open itself missing

// xdg-open waits for some programs it starts. When it has not finished by then, the
// program is taken as started and xdg-open is left running on its own.
constexpr int xdg_open_wait_ms = 10000;

// Takes over a process that is still running when open_with_shell() returns. Ownership passes from
// the unique_ptr to the application object, which deletes it at the latest when it is itself
// destroyed; normally deleteLater does so once xdg-open ends.
void keep_running(std::unique_ptr<QProcess> process) {
    if (!QCoreApplication::instance())
        return; // no event loop to collect it: it ends with us
    QProcess* running = process.release();
    running->setParent(QCoreApplication::instance()); // collected when it finishes
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
}

int open_with_shell(const QString& file, QString& detail) {
    // The file is checked before xdg-open is asked, so these cases get a precise reason. For
    // "/a/b.txt" the answer is 2 when only the file is missing and 3 when the folder "/a" is
    // missing too.
    const QFileInfo info(file);
    if (!info.exists())
        return info.absoluteDir().exists() ? shell_file_not_found : shell_path_not_found;
    if (!info.isReadable())
        return shell_access_denied;

    // On the heap because it may have to outlive this function: on a timeout it is handed to
    // keep_running().
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(QStringLiteral("xdg-open"), {file});
    if (!process->waitForStarted()) {
        detail = QStringLiteral("xdg-open: ") + process->errorString();
        return shell_not_started;
    }
    if (!process->waitForFinished(xdg_open_wait_ms)) {
        keep_running(std::move(process));
        return shell_ok;
    }
    const int exit_code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    // The last non-empty line of the error output serves as the detail, or the exit code when the
    // tool printed nothing.
    const QStringList lines = QString::fromLocal8Bit(process->readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    detail = lines.isEmpty() ? QStringLiteral("xdg-open: codice di uscita %1").arg(exit_code)
                             : lines.back().trimmed();
    // Translates xdg-open's exit codes, whose meanings differ from the shell's: its 3 becomes 31
    // here, because 3 already stands for a missing path. Codes 1 and 4 pass through unchanged and
    // get the general text of failure_text().
    switch (exit_code) {
    case 0:
        return shell_ok;
    case 2:
        return shell_file_not_found;
    case 3:
        return shell_no_association; // no tool or program can open it
    case 5:
        return shell_access_denied;
    case 1: // bad usage
    case 4: // the program it chose failed
        return exit_code;
    default:
        return 1000 + std::max(exit_code, 0); // clear of the shell's own numbers
    }
}

// Only the default branch shows the number and the detail; the other texts stand alone. Exit code
// 4, for instance, gives "Errore 4" followed by the last line xdg-open printed.
QString failure_text(int code, const QString& detail) {
    switch (code) {
    case 0:
        return QStringLiteral("Risorse insufficienti ad eseguire l'applicazione");
    case shell_file_not_found:
        return QStringLiteral("File non trovato");
    case shell_path_not_found:
        return QStringLiteral("Percorso non trovato");
    case shell_access_denied:
        return QStringLiteral("L'accesso al file è stato negato");
    case 8:
        return QStringLiteral("Memoria insufficiente");
    case 26:
        return QStringLiteral("Errore di condivisione");
    case shell_no_association:
        return QStringLiteral("Nessuna applicazione associata al file");
    default:
        return QStringLiteral("Errore %1 durante l'avvio del programma predefinito\r\n\r\n%2")
            .arg(code)
            .arg(detail);
    }
}

QString& cached_computer_name() {
    static QString name;
    return name;
}

[[noreturn]] void throw_tool_failure(const QString& what, const ToolResult& result) {
    // Prefers the tool's own error output or, when it could not start, the text run_tool() took
    // from QProcess. The fallbacks apply only when that is blank.
    QString why = result.err.trimmed();
    if (why.isEmpty())
        why = result.started ? QStringLiteral("codice di uscita %1").arg(result.exit_code)
                             : QStringLiteral("programma non avviato");
    throw Error(what + QStringLiteral(": ") + why);
}

void write_file(const QString& path, const QByteArray& content) {
    // The target folder may not exist yet, for example in a new user's data folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    save_file(path, content);
}

// The type comes from mrv_mime_type(), as it does in the desktop entry and in the call that sets
// the default, so the three cannot drift apart.
QByteArray mime_package() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           mrv_mime_type().toLatin1() +
           "\">\n"
           "    <comment>Report Morvane</comment>\n"
           "    <glob pattern=\"*.mrv\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

QByteArray desktop_entry_text() {
    // The entry names the running program by its absolute path, so after the program is moved the
    // registration has to be repeated. Needs an existing QCoreApplication.
    const QString program = QCoreApplication::applicationFilePath();
    // Both values go into one arg() call, which replaces the markers in a single pass; with
    // chained calls a "%2" inside the program's path would be replaced too. "%f" is not a numbered
    // marker and stays for the desktop to fill with the file.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Morvane\n"
                          "Comment=Report Morvane\n"
                          "Exec=%1 %f\n"
                          "MimeType=%2;\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n")
        .arg(exec_argument(program), mrv_mime_type())
        .toUtf8();
}

} // namespace

bool open_with_associated_program(const QString& file, bool skip_direct, const QString& dir_list) {
    if (file.isEmpty()) {
        beep(1);
        return false;
    }
    QString name = file;
    // When the lookup finds nothing, the name is kept as given and resolved against the current
    // folder below.
    if (!dir_list.isEmpty()) {
        const QString found = find_file_on_path_list(file, dir_list);
        if (!found.isEmpty())
            name = found;
    }
    // An absolute path cannot be mistaken for an option by the program.
    const QString path = QFileInfo(name).absoluteFilePath();
    // Folders and missing files skip the direct start and go straight to open_with_shell(), which
    // also finds the reason for a missing file.
    if (!skip_direct && QFileInfo(path).isFile()) {
        WaitCursor busy;
        if (start_directly(path))
            return true;
    }
    QString detail;
    int code = 0;
    {
        // The inner block ends the wait cursor before a message box can appear.
        WaitCursor busy;
        code = open_with_shell(path, detail);
    }
    if (code > 32)
        return true;
    // Shows the name as given or found along the list, not the absolute path that was passed on.
    show_message(failure_text(code, detail) + QStringLiteral("\r\n\r\n") + name,
                 QStringLiteral("Apri file"), mb::icon_error);
    return false;
}

void install_debug_log_open_hook() {
    // The lambda is needed because default arguments are not part of a function's type; it calls
    // with the direct start allowed and no folder list.
    set_debug_log_open_hook([](const QString& file) { return open_with_associated_program(file); });
}

QString computer_name() {
    // An empty string means not yet known. Once filled it is kept, so a machine renamed while the
    // program runs keeps its old name here.
    QString& cached = cached_computer_name();
    if (!cached.isEmpty())
        return cached;
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return QStringLiteral("unknown");
    cached = name;
    return cached;
}

QString mrv_mime_type() {
    return QStringLiteral("application/x-morvane-report");
}

void register_mrv_association() {
    // Holds the package file only while xdg-mime needs it; the folder goes away on return and also
    // when a step throws.
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Impossibile creare una cartella temporanea"));
    const QString package = work.filePath(QStringLiteral("morvane-report.xml"));
    write_file(package, mime_package());

    const QString xdg_mime = QStringLiteral("xdg-mime");
    // Start from a clean slate, as the classic association deleted its keys first.
    run_tool(xdg_mime, {QStringLiteral("uninstall"), QStringLiteral("--mode"),
                        QStringLiteral("user"), package});
    const ToolResult installed =
        run_tool(xdg_mime, {QStringLiteral("install"), QStringLiteral("--mode"),
                            QStringLiteral("user"), package});
    if (!installed.finished || installed.exit_code != 0)
        throw_tool_failure(QStringLiteral("xdg-mime install"), installed);

    // Written before the next step, which refers to the entry by its file name alone.
    write_file(xdg_data_home() + QStringLiteral("/applications/") + desktop_id,
               desktop_entry_text());

    // Comes last, since it ties together the type and the entry set up above. If it fails, those
    // two stay in place; a repeated call replaces them.
    const ToolResult made_default =
        run_tool(xdg_mime, {QStringLiteral("default"), desktop_id, mrv_mime_type()});
    if (!made_default.finished || made_default.exit_code != 0)
        throw_tool_failure(QStringLiteral("xdg-mime default"), made_default);
}

} // namespace morv
