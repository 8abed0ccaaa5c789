// The command-line print host: finds a report on a search path, loads it, sets its
// variables and prints it on a printer or into a PDF file. Exit code 0 exactly when the
// job's print status is "done".

#include "apps/cli/process_setup.h"
#include "options.h"
#include "pdf_output.h"
#include "print_text.h"

#include "platform_ui/qt_interaction.h"

#include "data/connection_params.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "objects/value_by_name.h"
#include "print/print_context.h"
#include "print/print_run.h"
#include "print/printer.h"
#include "print/report_engine.h"
#include "print/print_context.h"
#include "print/start_printing.h"
#include "print_ui/print_windows.h"
#include "support/console_interaction.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/path_lookup.h"
#include "support/secrets.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

using namespace morv;
using mrvprint::print_text;

void say(const QString& text) {
    std::fprintf(stderr, "%s\n", masked_text(text).toLocal8Bit().constData());
}

QString find_report(const mrvprint::options& o) {
    for (const QString& name :
         {o.report, o.report + QStringLiteral(".mrv"), o.report + QStringLiteral(".MRV")}) {
        const QString found = find_file_on_path_list(from_windows_path(name), o.search_path);
        if (!found.isEmpty())
            return QFileInfo(found).absoluteFilePath();
    }
    return {};
}

int run(const mrvprint::options& o) {
    QTemporaryDir pdf_dir;
    const QString target =
        o.pdf_file.isEmpty() ? QString() : QFileInfo(o.pdf_file).absoluteFilePath();
    if (!target.isEmpty()) {
        // A folder or a device under that name is refused before anything prints.
        mrvprint::check_pdf_target(target);
        qputenv("MORVANE_PDF_DIR", pdf_dir.path().toLocal8Bit());
    }
    install_report_engine();
    designer_process_startup();
    Tglobale g(globale_host::runtime);

    const QString path = find_report(o);
    if (path.isEmpty()) {
        say(print_text::tr("Report non trovato: %1").arg(o.report));
        return 1;
    }
    if (!target.isEmpty())
        mrvprint::check_pdf_not_the_report(target, path);
    the_job().job_caption = QFileInfo(path).completeBaseName();
    if (!g.load_report(path, QString())) {
        say(print_text::tr("Impossibile caricare il report %1").arg(path));
        return 1;
    }
    if (!o.alias.isEmpty()) {
        g.db_alias_or_driver = o.alias;
        g.db_use_alias = true;
    }
    if (!o.connection_params.isEmpty())
        g.db_params = merged_params(g.db_params, o.connection_params);
    for (const auto& [name, value] : o.variables) {
        QString why;
        if (!set_value_by_name(name, value, value_targets::variables, why)) {
            say(why);
            return 1;
        }
    }
    if (!o.pdf_file.isEmpty())
        g.printer_main = QStringLiteral("Morvane PDF");
    else if (!o.printer.isEmpty())
        g.printer_main = o.printer;

    if (g.report_mode && o.labels.any()) {
        say(print_text::tr("--labels, --start-label e --eject valgono solo per un report di "
                           "etichette"));
        return 1;
    }
    // Without windows a label-sheet report prints its labels here; with them the label
    // run window opens.
    const bool labels_here = !g.report_mode && o.mode == 2;
    print_status status = print_status::none;
    QStringList written;
    for (int r = 0; r < o.runs; ++r) {
        if (labels_here) {
            const mrvprint::label_report_outcome outcome =
                mrvprint::print_label_report(print_context_of(g), o.labels, o.variables);
            status = print_status_of_code(outcome.status);
            written << outcome.written_files;
        } else {
            status = start_printing(print_context_of(g), true, print_window_mode_of_code(o.mode));
        }
        if (status != print_status::done)
            break;
    }
    if (status != print_status::done) {
        say(print_text::tr("Stampa non riuscita (stato %1)").arg(print_status_code(status)));
        return 1;
    }
    if (!labels_here)
        written = Printer().written_files();
    if (target.isEmpty()) {
        for (const QString& file : written)
            say(print_text::tr("PDF scritto in %1").arg(file));
        return 0;
    }
    mrvprint::save_pdf(pdf_dir.path(), written, target);
    say(print_text::tr("PDF scritto in %1").arg(target));
    return 0;
}

// The command line is read before the application object exists, so that the print mode
// can choose it; help, version and a wrong command line end here with their status.
std::optional<int> read_options(int& argc, char** argv,
                                std::optional<morv::mrvprint::options>& options) {
    QCoreApplication app(argc, argv);
    morv::cli::install_translation(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    morv::cli::command_line line = morv::mrvprint::print_command_line();
    if (const auto status = line.parse(QCoreApplication::arguments().mid(1), out, err))
        return status;
    QString problem;
    options = morv::mrvprint::options_of(line, problem);
    if (!options)
        return line.wrong(err, problem); // exit 2, told apart from a failed print
    return std::nullopt;
}

// Mode 2 paints pages and needs fonts, never a window: a QGuiApplication is enough, and
// Qt refuses any widget without a QApplication. The preview (mode 0) and the print dialog
// (mode 1) are windows.
std::unique_ptr<QGuiApplication> make_application(int& argc, char** argv, int mode) {
    if (mode == 2)
        return std::make_unique<QGuiApplication>(argc, argv);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // A reproducible print (SOURCE_DATE_EPOCH set) writes the PDF's fonts in one order too:
    // Qt keeps them in a hash whose seed otherwise changes with every process.
    if (qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
        QHashSeed::setDeterministicGlobalSeed();
    morv::cli::provide_runtime_folder();
    const bool display = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                         !qEnvironmentVariableIsEmpty("DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    morv::cli::use_offscreen_without_display();
    std::optional<morv::mrvprint::options> options;
    if (const auto status = read_options(argc, argv, options))
        return *status;
    const auto app = make_application(argc, argv, options->mode);
    QCoreApplication::setApplicationName(QStringLiteral("MORVANE"));
    morv::cli::install_translation(*app);
    morv::set_ui(std::make_unique<morv::ConsoleInteraction>());
    if (options->mode != 2) {
        if (!display) {
            say(print_text::tr("La modalità %1 mostra una finestra e richiede uno schermo "
                               "(DISPLAY non impostato); senza schermo usa -m print")
                    .arg(options->mode));
            return 1;
        }
        morv::set_ui(std::make_unique<morv::QtInteraction>());
        morv::install_print_windows();
    }
    // The session's temporary databases close however the print ended.
    struct engine_guard {
        ~engine_guard() { morv::shut_down_report_engine(); }
    } engine;
    try {
        return run(*options);
    } catch (const morv::process_end& end) {
        return end.code() == 0 ? 1 : end.code();
    } catch (const morv::save_failure& e) {
        say(QStringLiteral("Salvataggio fallito: ") + e.text());
    } catch (const morv::Error& e) {
        say(e.text());
    } catch (const morv::Abandon&) {
    } catch (const std::exception& e) {
        say(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
