// Writes the invoice benchmark's report, so that mrvprint prints it as any report file:
//   bench_invoice_report OUT.MRV DATABASE_FILE

#include "invoice_bench_report.h"

#include "apps/cli/process_setup.h"
#include "data/data_layer.h"
#include "formula/formula_engine.h"
#include "model/globale.h"
#include "objects/object_records.h"
#include "print/print_layer.h"
#include "support/console_interaction.h"

#include <QGuiApplication>
#include <QFileInfo>

#include <cstdio>

// The setup runs in a fixed sequence: the application object, then the console interface and the
// installed layers, then the Tglobale that the builder fills. A wrong argument count or a failed
// save ends with status 1, so a calling script can tell that no report was written.
int main(int argc, char** argv) {
    morv::cli::provide_runtime_folder();
    // Qt picks its platform plugin when QGuiApplication is constructed, so the variable has to be
    // set before that. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Three arguments are the program name and the two paths.
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: bench_invoice_report OUT.MRV DATABASE_FILE\n");
        return 1;
    }
    morv::set_ui(std::make_unique<morv::ConsoleInteraction>());
    morv::install_print_layer();
    morv::install_data_layer();
    morv::install_formula_engine();
    morv::install_report_file_format();
    morv::designer_process_startup();
    morv::Tglobale g(morv::globale_host::runtime);
    morv::build_invoice_bench_report(g, QFileInfo(args[2]).absoluteFilePath());
    g.printer_main = QStringLiteral("Morvane PDF");
    g.dont_write_version = true;
    const QString out = QFileInfo(args[1]).absoluteFilePath();
    if (!g.save_report(out)) {
        std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
