/*
 * Moves single logical pages between the report and files of their own, and updates the descriptor
 * that says which of the two a page uses. For reading, the file name comes from the descriptor or
 * a substitution line, is looked up in several places, and the opened file goes to the page block
 * reader. Export composes the page in memory and then saves it under the descriptor's file name.
 * The work is done on the current page, so export switches to the wanted page and back.
 */
#include "model/report_file/page_file.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_hooks.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_pages.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/hourglass.h"
#include "support/interaction.h"
#include "support/path_lookup.h"

#include <QFile>
#include <QFileInfo>

namespace morv {

namespace {

const QString vxp = QStringLiteral(".VXP");

// Expects forward slashes, so callers convert the path with from_windows_path first. Without a
// slash lastIndexOf gives -1 and the whole name is returned.
QString bare_name(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The page file as written: Windows names converted, an existing file found ignoring case.
QString writable_page_file(const QString& name) {
    const QString path = from_windows_path(name);
    const QString existing = existing_file(path);
    return existing.isEmpty() ? path : existing;
}

} // namespace

QString external_page_file_name(const cl_logical_page_info& info, const QString& substitutions) {
    const QString id = info.page_id.toUpper();
    // A page without an ID cannot be meant by a substitution line.
    if (id.trimmed().isEmpty())
        return info.external_file;
    QString text = substitutions;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // The whole line is uppercased, the file name with it: for page ID P1, "p1 = fattura"
        // gives FATTURA.VXP. Blanks around the ID in the line are dropped but those in page_id are
        // not, so page_id has to be stored trimmed. The first matching line wins.
        const QString line = raw.toUpper();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != id)
            continue;
        QString name = line.mid(eq + 1).trimmed();
        if (!name.endsWith(vxp, Qt::CaseInsensitive))
            name += vxp;
        trace(info.page_id + QStringLiteral(" <<<< ") + name, QStringLiteral("sostituzione VXP"));
        return name;
    }
    return info.external_file;
}

QString find_page_file(const QString& name, const QString& report_path) {
    const QString path = from_windows_path(name);
    if (path.isEmpty())
        return {};
    // The first hit wins, so the name as given goes before a file of the same name beside the
    // report.
    QString found = existing_file(path);
    if (found.isEmpty())
        found = existing_file(bare_name(path));
    if (found.isEmpty() && !report_path.isEmpty())
        found = existing_file(QFileInfo(report_path).absolutePath() + QLatin1Char('/') +
                              bare_name(path));
    return found;
}

void read_external_page(report_read_context& ctx, int p) {
    const cl_logical_page_info& info = ctx.g.page_info[p];
    const QString name = external_page_file_name(info, ctx.substitutions);
    const QString found = find_page_file(name, ctx.report_path);
    QFile file(found);
    // A page that cannot be read is not skipped: after the message, the exception ends the read.
    if (found.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        show_message(QStringLiteral("Impossibile leggere il file <") + name + QStringLiteral(">"),
                     job_caption(), mb::icon_error);
        throw Error(QStringLiteral("Pagina logica esterna non trovata: ") + name);
    }
    report_line_reader in(file);
    // The descriptor's own file name is passed on, also when a substitution chose the file that
    // was opened.
    read_page_file_block(in, ctx, p, info.external_file);
}

bool export_logical_page(int page, bool ask) {
    Tglobale& g = globale();
    const int current = current_page_index();
    const int p = page == -1 ? current : page;
    // Checked after -1 has been replaced by the current index, so a current index of 0 is refused
    // here too.
    if (!one_based<int, cl_job::max_pages>::valid(p))
        throw Error(QStringLiteral("Pagina logica %1 inesistente").arg(p));
    const cl_logical_page_info& info = g.page_info[p];
    if (info.external) {
        show_message(QStringLiteral("Impossibile esportare una pagina logica non residente"),
                     job_caption(), mb::icon_information);
        return false;
    }
    // A missing description is only pointed out and the export goes on; a missing file name below
    // ends it.
    if (info.description.isEmpty())
        show_message(g.logical_page_title(p) + QStringLiteral("\r\n\r\n") +
                         QStringLiteral("manca la descrizione della pagina logica"),
                     job_caption(), mb::icon_information);
    if (info.external_file.isEmpty()) {
        show_message(QStringLiteral("Specifica il nome del file su cui esportare la pagina logica"),
                     job_caption(), mb::icon_information);
        // The dialog's values are applied to the current page, so it is opened only when that is
        // the page to export.
        if (p == current)
            open_external_page_dialog(false);
        return false;
    }
    if (ask && show_message(QStringLiteral("Vuoi salvare la pagina logica corrente su <") +
                                info.external_file + QStringLiteral("> ?"),
                            job_caption(), mb::yes_no_cancel | mb::icon_question) != answer::yes)
        return false;

    WaitCursor busy;
    try {
        // The page reaches the file only once it is complete, so a failure while composing leaves
        // an earlier file as it was.
        report_line_writer out;
        // Done before the switch, so the selection is cleared on the page that is current on
        // entry, even when another page is exported.
        for (int i = 1; i <= current_page().object_count; ++i)
            current_page().set_selected(i, false);
        if (p != current)
            g.select_logical_page(p, false, false);
        try {
            write_page_block(out, g, p, true);
        } catch (...) {
            // The earlier page must be current again before the error goes on to the outer
            // handler, which shows it and returns false.
            if (p != current)
                g.select_logical_page(current, false, false);
            throw;
        }
        if (p != current)
            g.select_logical_page(current, false, false);
        save_file(writable_page_file(info.external_file), out.data());
        return true;
    } catch (...) {
        // The reason (a full disk, a folder under the file's name) follows the message.
        show_message(
            compose_error_text(QStringLiteral("Errore durante il salvataggio della pagina logica")),
            job_caption(), mb::icon_error);
        return false;
    }
}

bool apply_external_page_settings(const external_page_settings& s, bool was_external) {
    Tglobale& g = globale();
    const int p = current_page_index();
    cl_logical_page_info& info = g.page_info[p];
    // Stored before the checks, so a false return leaves the typed values in the descriptor;
    // set_modified is reached only when the checks pass.
    info.external = s.external;
    info.external_file = s.file_name;
    info.description = s.description;
    info.page_id = s.page_id.trimmed();
    info.message_if_not_printed = s.message_if_not_printed;
    if (s.external && s.file_name.isEmpty()) {
        show_message(QStringLiteral("Specifica il nome del file da cui caricare la sezione"),
                     job_caption(), mb::icon_information);
        return false;
    }
    if (!s.file_name.isEmpty()) {
        info.external_file = with_extension(s.file_name, vxp);
        // Only an external page needs its file to exist already. A resident page may name a file
        // that a later export creates.
        if (s.external && find_page_file(info.external_file, g.file_name).isEmpty()) {
            show_message(QStringLiteral("Il file <") + info.external_file +
                             QStringLiteral("> deve esistere !!!"),
                         job_caption(), mb::icon_information);
            return false;
        }
        // Shown only on the change from resident to external. Nothing is read from the file here.
        if (s.external && !was_external)
            show_message(
                QStringLiteral(
                    "A partire dal prossimo caricamento di questo report, la pagina logica "
                    "corrente sarà caricata direttamente dal file <") +
                    info.external_file + QStringLiteral(">"),
                job_caption(), mb::icon_information);
    }
    g.set_modified(true);
    if (g.designer)
        g.designer->color_page_panels(p, info.external);
    return true;
}

} // namespace morv
