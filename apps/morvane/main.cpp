// The designer program: command line, start-up, the main window, shut-down.

#include "apps/cli/command_line.h"
#include "apps/cli/process_setup.h"
#include "apps/morvane/termination.h"
#include "designer/designer_windows.h"
#include "designer/file_association.h"
#include "designer/main_window/controllo.h"
#include "model/globale.h"
#include "model/key_hook.h"
#include "platform/operator_password.h"
#include "platform/shell.h"
#include "platform_ui/qt_interaction.h"
#include "print/report_engine.h"
#include "print_ui/print_windows.h"
#include "support/error_messages.h"
#include "support/system_utils.h"
#include "support/temporary_files.h"

#include <QApplication>
#include <QTextStream>

#include <memory>
#include <optional>

namespace {

using namespace morv;

// Gives functions outside any class a tr() with the context morvane.
struct designer_text {
    Q_DECLARE_TR_FUNCTIONS(morvane)
};

cli::command_line designer_command_line() {
    cli::command_line line(QStringLiteral("morvane"), designer_text::tr("[/Anome] [FILE]"),
                           designer_text::tr("Il designer dei report e delle etichette."));
    // The designer's own switches, read by the designer itself.
    line.add_section(
        designer_text::tr("Parametri del designer:"),
        {{QStringLiteral("/Anome"), designer_text::tr("usa l'alias \"nome\"")},
         {QStringLiteral("/?"), designer_text::tr("schermata di aiuto, in una finestra")},
         {QStringLiteral("FILE"), designer_text::tr("il report da aprire")}});
    return line;
}

// Help, version and a wrong option are answered on the terminal before the designer needs a
// display; otherwise the designer's parameters are returned.
std::optional<int> read_command_line(int& argc, char** argv, QStringList& parameters) {
    // This application object lives only until the function returns, before main builds the
    // QApplication, because Qt allows one at a time. It needs no display, so --help works without
    // one. argc is passed by reference because Qt keeps a reference to it.
    QCoreApplication app(argc, argv);
    cli::install_translation(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::command_line line = designer_command_line();
    if (const auto status = line.parse(QCoreApplication::arguments().mid(1), out, err))
        return status;
    // "/Anome" does not begin with a dash, so the parser hands it over as positional, together
    // with FILE.
    parameters = line.positional();
    // Without a display the toolkit would abort with its own words.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        err << "morvane: "
            << designer_text::tr("nessuno schermo: DISPLAY e WAYLAND_DISPLAY non sono impostati")
            << '\n';
        return cli::exit_failure;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // Comes before read_command_line, which already creates an application object.
    cli::provide_runtime_folder();
    QStringList parameters;
    if (const auto status = read_command_line(argc, argv, parameters))
        return *status;

    QApplication app(argc, argv);
    catch_termination_signals();
    QApplication::setApplicationName(QStringLiteral("MORVANE"));
    // The translators loaded in read_command_line were children of the first application object
    // and went with it, so they are loaded again.
    cli::install_translation(app);
    set_ui(std::make_unique<QtInteraction>());
    install_print_windows();
    install_debug_log_open_hook();

    int exit_code = 0;
    try {
        install_report_engine();
        designer_process_startup();
        install_designer_windows();
        Tglobale globale(globale_host::designer);
        {
            // The inner block ends the window and the key filter before globale, which both are
            // built with. shut_down is called inside it, while the window still exists.
            Tcontrollo window(globale);
            key_hook_filter key_hook(globale);
            guarded(QStringLiteral("Errore durante l'impostazione della password di sistema"),
                    QStringLiteral("MORVANE"), [] { ensure_operator_password(); });
            ensure_file_association();
            globale.start_designer(parameters);
            window.refresh();
            window.showMaximized();
            // A signal caught during start-up is still waiting in the pipe; it closes the window
            // once exec runs the event loop.
            close_on_termination_signals(window);
            exit_code = app.exec();
            globale.shut_down();
        }
    } catch (const process_end& end) {
        // A process_end thrown before shut_down skips that call. The window, the filter and
        // globale are already destroyed here, and the clean-up below still runs.
        exit_code = end.code();
    }
    shut_down_report_engine();
    delete_registered_temporary_files();
    return exit_code;
}
