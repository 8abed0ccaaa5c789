// The designer program: start-up, command line, the designer, shut-down.

#include "model/globale.h"
#include "model/key_hook.h"
#include "platform/qt_interaction.h"
#include "platform/shell.h"
#include "print/report_engine.h"
#include "support/system_utils.h"
#include "support/temporary_files.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MORVANE"));
    morv::set_ui(std::make_unique<morv::QtInteraction>());
    morv::install_debug_log_open_hook();

    int exit_code = 0;
    try {
        morv::install_report_engine();
        morv::designer_process_startup();
        morv::Tglobale globale(morv::globale_host::designer);
        morv::key_hook_filter key_hook(globale);
        globale.start_designer(QApplication::arguments().mid(1));
        // The designer window opens here once it exists; until then start-up is followed
        // directly by shut-down.
        globale.shut_down();
    } catch (const morv::process_end& end) {
        exit_code = end.code();
    }
    morv::shut_down_report_engine();
    morv::delete_registered_temporary_files();
    return exit_code;
}
