/*
 * Loads a whole report from a device into the given Tglobale. The signature and version lines come
 * first, because the version decides how the later records are decoded; then follow the header,
 * the database connection, the main section and the report or label body. Printer, page sizes and
 * current page are settled once everything is read. Failures leave by exception, and from the
 * moment the version is accepted g may be left partly loaded.
 */
#include "model/report_file/report_file.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/report_file/report_file_body.h"
#include "model/report_file/report_file_header.h"
#include "model/report_file/report_file_hooks.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_objects.h"
#include "model/report_file/report_file_pages.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/system_utils.h"

#include <algorithm>

namespace morv {

namespace {

const QString load_caption = QStringLiteral("LOAD");

QString version_refusal(const Tglobale& g, const QString& path) {
    return QStringLiteral("Impossibile leggere il file <") + path + QStringLiteral(">") +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("La versione del file è successiva a quella ") +
           (g.host == globale_host::runtime ? QStringLiteral("della libreria MORVRT.DLL")
                                            : QStringLiteral("di MORVANE")) +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("(in apertura schiaccia lo shift per forzare la lettura del file)");
}

// The line is read as a real number and rounded. Values below 1 are refused, 1 becomes 256, and
// large ones are capped before the narrowing to int: 70000 gives 65535.
int read_version(report_line_reader& in) {
    const QString line = in.read_line().trimmed();
    const long long v = misure_round(read_real(line));
    if (v < 1)
        throw Error(QStringLiteral("Versione del file non valida: ") + line);
    // Version 1 is the first layout, numbered 256 since.
    return v == 1 ? 256 : int(std::min<long long>(v, 65535));
}

// Alias and driver names are compared without regard to case, so a difference in case alone leaves
// the connection's own spelling; the parameters are copied in either case.
void apply_report_connection(Tglobale& g) {
    db_connection* c = g.db_morvane.get();
    if (!c)
        return;
    if (g.db_use_alias) {
        if (c->alias_name.compare(g.db_alias_or_driver, Qt::CaseInsensitive) != 0)
            c->alias_name = g.db_alias_or_driver;
    } else if (c->driver_name.compare(g.db_alias_or_driver, Qt::CaseInsensitive) != 0) {
        c->driver_name = g.db_alias_or_driver;
    }
    c->params = g.db_params;
}

} // namespace

// Nothing is remembered between calls: the version check and the section attributes each ask again
// while loading.
bool shift_forces_reading() {
    return shift_held() && !ctrl_held();
}

void read_report_stream(Tglobale& g, QIODevice& device, const QString& path,
                        const QString& substitutions) {
    report_line_reader in(device);
    // The test for the end comes first, so an empty file gets the same message as one with a wrong
    // first line.
    if (in.at_end() || in.read_line() != QLatin1String("File formato MORVANE")) {
        show_message(QStringLiteral("Il formato del file non è corretto"), job_caption(),
                     mb::icon_error);
        abandon();
    }
    const int version = read_version(in);
    // The keys matter only for a version newer than this program's; forced reading then goes on
    // with that higher number.
    if (version > current_file_version && !shift_forces_reading()) {
        show_message(version_refusal(g, path), job_caption(), mb::icon_error);
        throw Error(QStringLiteral("Versione del file %1 successiva a %2")
                        .arg(version)
                        .arg(current_file_version));
    }
    g.report_version = version;
    trace(QStringLiteral("versione report: %1").arg(version), load_caption);
    g.remarks.clear();

    // Filled before the header is read, since the header and body readers all work from this
    // context.
    report_read_context ctx(g);
    ctx.version = version;
    ctx.substitutions = substitutions;
    ctx.report_path = path;
    read_report_header(in, ctx);
    parse_stored_procedures(g.stored_procs);

    apply_report_connection(g);
    // Index 0 means that no page is current, and the reset below needs one.
    if (current_page_index() == 0)
        g.select_logical_page(1, false, false);
    reset_main_section(g, current_page_index());
    trace(QStringLiteral("PRE READ"), load_caption);

    if (g.report_mode)
        read_report_body(in, ctx);
    else
        read_label_body(in, ctx);

    g.select_report_printer(g.printer_main);
    g.resize_pages_to_printer(false);
    trace(QStringLiteral("POST READ"), load_caption);
    trace(QStringLiteral("190"), load_caption);

    if (g.designer)
        g.designer->redraw();
    if (object_record_codec* codec = installed_object_record_codec())
        codec->reset_after_load();
    // The stored number may not match the pages loaded: with 3 pages, 7 selects page 3 and 0
    // selects page 1.
    g.select_logical_page(std::clamp(ctx.stored_page, 1, g.logical_page_count), true, true);
    trace(QStringLiteral("fine"), load_caption);
    // Kept last, so that no step of the loading leaves the report marked as modified.
    g.set_modified(false);
}

} // namespace morv
