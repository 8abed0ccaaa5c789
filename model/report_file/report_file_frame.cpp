/*
 * Loads a report file into the model, from choosing the name to the closing messages.
 * load_report_file closes the report already open, opens the new file, hands it to
 * read_report_stream and turns exceptions into a false result with a stored failure text. Once the
 * file name is set, both ways out go through finish_reading.
 */
#include "model/report_file/report_file.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_hooks.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/hourglass.h"
#include "support/interaction.h"
#include "support/path_lookup.h"

#include <QFile>
#include <QFileInfo>

namespace morv {

namespace {

const QString load_caption = QStringLiteral("LOAD");

// One text shared by all loads: load_report_file clears it at the start and fills it on failure.
QString& last_failure() {
    static QString text;
    return text;
}

bool report_has_objects(const Tglobale& g) {
    // Looks at all logical pages, not just the current one.
    for (int p = 1; p <= g.logical_page_count; ++p)
        if (logical_page(p).object_count > 0)
            return true;
    return false;
}

// A name without an extension gets ".MRV"; an existing file is taken as the file system
// spells it (Windows names are looked up ignoring case).
QString chosen_file(const QString& name) {
    QString path = from_windows_path(name);
    // The dot is looked for only after the last slash, so "a.b/REPORT" still becomes
    // "a.b/REPORT.MRV".
    if (!path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).contains(QLatin1Char('.')))
        path += QStringLiteral(".MRV");
    const QString existing = existing_file(path);
    return existing.isEmpty() ? path : existing;
}

void clear_current_page_objects() {
    // Index 0 means that no page is current, so current_page() must not be asked for one.
    if (current_page_index() == 0)
        return;
    cl_logical_page& page = current_page();
    // Each object is deselected before its slot is emptied, and the count drops to zero only after
    // all slots are done.
    for (int i = page.object_count; i >= 1; --i) {
        page.set_selected(i, false);
        page.set_object(i, nullptr);
    }
    page.object_count = 0;
}

// Step 15: what every read ends with, whether or not it succeeded.
void finish_reading(Tglobale& g, const QString& path) {
    if (g.external_too_old)
        show_message(
            QStringLiteral("ATTENZIONE: non sarà possibile modificare il modulo di stampa <") +
                path +
                QStringLiteral(
                    "> perchè la versione di almeno uno tra i files esterni con cui si trova "
                    "ad essere associato è troppo vecchia."),
            job_caption(), mb::icon_information);
    if (g.sql_debug)
        show_message(debug_mode_notice(g.log_all_events), job_caption(), mb::icon_information);
}

} // namespace

QString last_report_read_failure() {
    return last_failure();
}

bool load_report_file(Tglobale& g, const QString& name, const QString& substitutions) {
    // Clears g.loading on each way out, early returns and exceptions included.
    struct loading_guard {
        bool& flag;
        explicit loading_guard(bool& f) : flag(f) { flag = true; }
        ~loading_guard() { flag = false; }
    } loading(g.loading);
    last_failure().clear();
    g.external_too_old = false;
    trace(QStringLiteral("inizio"), load_caption);

    const QString given = name.isEmpty() ? choose_report_file(false) : name;
    if (given.isEmpty()) {
        last_failure() = QStringLiteral("Nessun file scelto");
        return false;
    }
    const QString path = chosen_file(given);

    if (current_page_index() != 0) {
        cl_logical_page& page = current_page();
        for (int i = 1; i <= page.object_count; ++i)
            page.set_selected(i, false);
    }
    if (report_has_objects(g) || g.modified) {
        g.close_report();
        // If the report is still marked modified after close_report, it was not closed, and the
        // load stops before touching the file name.
        if (g.modified) {
            last_failure() = QStringLiteral("Report corrente non chiuso");
            return false;
        }
    }

    g.set_file_name(path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        show_message(QStringLiteral("Impossibile aprire il file <") + path + QStringLiteral(">"),
                     job_caption(), mb::icon_error);
        last_failure() =
            QStringLiteral("Impossibile aprire il file <") + path + QStringLiteral(">");
        finish_reading(g, path);
        return false;
    }

    bool ok = false;
    {
        // The cursor object lives only in this block, so it is gone before finish_reading shows
        // its messages.
        WaitCursor busy;
        try {
            read_report_stream(g, file, QFileInfo(path).absoluteFilePath(), substitutions);
            ok = true;
        } catch (const Abandon&) {
            // Abandon shows no message here; only the failure text and the false result report it.
            last_failure() = QStringLiteral("Il formato del file non è corretto");
            clear_current_page_objects();
        } catch (...) {
            last_failure() = current_exception_text();
            trace(QStringLiteral("exception"), load_caption);
            show_message_no_beep(QStringLiteral("Lettura file fallita"), job_caption(),
                                 mb::icon_error);
            clear_current_page_objects();
        }
        file.close();
    }
    finish_reading(g, path);
    return ok;
}

} // namespace morv
