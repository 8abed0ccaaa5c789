/*
 * Holds the library's process-wide state in function-local statics: the loading thread, the
 * windows flag and the error texts. start_engine sets the process up in a fixed order, first Qt,
 * then the report engine, then the question whether the platform shows windows, whose answer
 * decides which interaction is installed. The error table alone has a lock, since its texts may be
 * used from several threads.
 */
#include "runtime_session.h"

#include "recording_interaction.h"

#include "platform_ui/qt_interaction.h"
#include "print/report_engine.h"
#include "print_ui/print_windows.h"
#include "print_ui/report_browser.h"
#include "support/console_interaction.h"
#include "support/debug_log.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <QApplication>
#include <QGuiApplication>

#include <map>
#include <mutex>
#include <thread>

namespace morv::rt {

namespace {

// A default id matches no running thread, so on_loading_thread() is false until
// remember_loading_thread() has run.
std::thread::id& loading_thread() {
    static std::thread::id id;
    return id;
}

struct error_table {
    std::mutex lock;
    std::map<int, QString> texts;
};

error_table& errors() {
    static error_table table;
    return table;
}

bool& windows() {
    static bool on = false;
    return on;
}

bool has_display() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt cannot be started twice in a process: the application made here lives as long as it.
void start_qt() {
    // A host's own application is used as it is, provided it is a QGuiApplication or derived from
    // one.
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw Error(QStringLiteral("L'applicazione ospite usa Qt senza interfaccia grafica: "
                                       "serve una QGuiApplication"));
        return;
    }
    // Has to precede the QApplication constructor, which reads the variable. A platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !has_display())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must live as long as it does; locals
    // would dangle.
    static int argc = 1;
    static char name[] = "morvrt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

// A host with a plain QGuiApplication gets false even on a real display, because widgets need a
// QApplication.
bool platform_shows_windows() {
    const QString platform = QGuiApplication::platformName();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

void remember_loading_thread() {
    loading_thread() = std::this_thread::get_id();
}

bool on_loading_thread() {
    return std::this_thread::get_id() == loading_thread();
}

void start_engine() {
    static bool started = false;
    if (started)
        return;
    start_qt();
    install_report_engine();
    windows() = platform_shows_windows();
    if (windows()) {
        set_ui(std::make_unique<recording_interaction>(std::make_unique<QtInteraction>()));
        install_print_windows();
        install_report_browser();
    } else {
        set_ui(std::make_unique<recording_interaction>(std::make_unique<ConsoleInteraction>()));
    }
    // Set last, so that a start that raised is tried again at the next call; start_qt then accepts
    // the application that already exists.
    started = true;
}

bool windows_available() {
    return windows();
}

void set_last_error(int job, const QString& text) {
    {
        // The inner block releases the lock before trace runs. Other threads only store their text
        // and write no trace.
        const std::lock_guard<std::mutex> guard(errors().lock);
        errors().texts[job] = text;
    }
    if (on_loading_thread())
        trace(text, QStringLiteral("last error"));
}

// When there is no entry, text is left as the caller passed it.
bool read_last_error(int job, QString& text) {
    const std::lock_guard<std::mutex> guard(errors().lock);
    const auto it = errors().texts.find(job);
    if (it == errors().texts.end())
        return false;
    text = it->second;
    return true;
}

void clear_last_error(int job) {
    const std::lock_guard<std::mutex> guard(errors().lock);
    errors().texts.erase(job);
}

} // namespace morv::rt
