/*
 * Saves a report in stages: checks and questions first, then the whole content built in memory,
 * then the file with its backup, and last the logical pages that have files of their own.
 * save_report_file returns true only when all stages are through. When the user gives up it
 * returns false without a message, while errors are shown. The history and the modified flag are
 * updated only at the end, so after a failure the report still counts as unsaved.
 */
#include "model/report_file/report_file.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/page_file.h"
#include "model/report_file/report_file_body.h"
#include "model/report_file/report_file_header.h"
#include "model/report_file/report_file_hooks.h"
#include "model/report_file/report_file_lines.h"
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

// Touches the current page only; index 0 means there is none.
void deselect_all_objects() {
    if (current_page_index() == 0)
        return;
    cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i)
        page.set_selected(i, false);
}

// The old report becomes the backup inside the save; when that fails the user decides
// whether to save anyway.
void backup_failed() {
    // The second button, No, is the default, so a hasty Enter does not save without a backup.
    const int reply = show_message(
        QStringLiteral("Errore durante la creazione del file di backup (..~MR).\r\n\r\n"
                       "Vuoi salvare comunque?"),
        job_caption(), mb::yes_no_cancel | mb::icon_question | mb::default_button2);
    // Both No and Cancel give up the whole save; save_report_file catches this and returns false.
    if (reply != answer::yes)
        abandon();
}

// Step 9: resident pages that have a logical-page file. False when one failed.
bool save_page_files(Tglobale& g) {
    bool save_all = false;
    for (int p = 1; p <= g.logical_page_count; ++p) {
        const cl_logical_page_info& info = g.page_info[p];
        // External pages are not resident, and pages without a file name have nowhere to go.
        if (info.external || info.external_file.isEmpty())
            continue;
        if (!save_all) {
            const page_save_choice choice = ask_page_save(
                QStringLiteral("Vuoi salvare la pagina logica %1").arg(p) + QStringLiteral("\r\n") +
                QStringLiteral("<") + g.logical_page_title(p) + QStringLiteral(">") +
                QStringLiteral("\r\n") + QStringLiteral(" sul file <") + info.external_file +
                QStringLiteral("> ?"));
            // Stopping is the user's choice and not a failure, so the save still counts as
            // successful; pages already written stay written.
            if (choice == page_save_choice::stop)
                return true;
            if (choice == page_save_choice::skip)
                continue;
            // Once set, the remaining pages are written without asking.
            save_all = choice == page_save_choice::save_all;
        }
        // The first failure ends the loop, and later pages are not tried.
        if (!export_logical_page(p, false))
            return false;
    }
    return true;
}

// "Salvataggio fallito", and the reason when there is a failure being handled.
void save_failed() {
    show_message_no_beep(compose_error_text(QStringLiteral("Salvataggio fallito")), job_caption(),
                         mb::icon_error);
}

} // namespace

// Only an extension of up to three characters is replaced: "conto.mrp" gives "conto.~MR", but
// "conto.v2.final" gives "conto.v2.final.~MR". Comparing with the last slash keeps a dot in a
// folder name from being taken for one: "dir.a/x" gives "dir.a/x.~MR".
QString backup_file_name(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (dot > slash && dot >= name.size() - 4)
        return name.left(dot) + QStringLiteral(".~MR");
    return name + QStringLiteral(".~MR");
}

// A file that does not exist is not read-only, since it can still be created.
bool file_is_read_only(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The mode bits, not only access(): the super-user may write anything.
    const QFile::Permissions write_bits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & write_bits) || !info.isWritable();
}

// The header comes first and the mode picks the body, in the order the reader expects. Nothing
// goes to disk here.
QByteArray write_report_content(Tglobale& g, const QStringList& history) {
    report_line_writer out;
    write_report_header(out, g, history);
    if (g.report_mode)
        write_report_body(out, g);
    else
        write_label_body(out, g);
    return out.data();
}

bool save_report_file(Tglobale& g, const QString& name) {
    if (g.external_too_old) {
        show_message(
            QStringLiteral("ATTENZIONE: impossibile modificare il modulo di stampa <") +
                (name.isEmpty() ? g.file_name : name) +
                QStringLiteral(
                    "> perchè la versione di almeno uno tra i files esterni con cui si trova ad "
                    "essere associato è troppo vecchia."),
            job_caption(), mb::icon_information);
        return false;
    }
    // Works on a copy, with the new line in front; g keeps the old history if the save fails.
    QStringList history = g.save_history;
    try {
        if (!g.dont_write_version)
            history.prepend(g.save_signature_line(false));
    } catch (const Abandon&) {
        return false;
    }
    deselect_all_objects();
    QString target = name;
    if (target.isEmpty()) {
        target = choose_report_file(true);
        if (target.isEmpty())
            return false;
        // g keeps the name as chosen; only the local copy is converted for use with the file
        // system.
        g.set_file_name(target);
    }
    target = from_windows_path(target);
    const QString backup = backup_file_name(target);
    try {
        // A folder, a device or a dangling link is refused before anything is touched.
        check_save_target(target);
    } catch (const save_failure&) {
        save_failed();
        return false;
    }
    if (file_is_read_only(target)) {
        show_message(QStringLiteral("Il file ") + target.toUpper() +
                         QStringLiteral(" è di sola lettura"),
                     job_caption(), mb::icon_error);
        return false;
    }
    // The old report is to take the backup's name, which a read-only backup would prevent.
    if (file_is_read_only(backup)) {
        show_message(QStringLiteral("Impossibile rinominare ") + target.toUpper() +
                         QStringLiteral(" perchè ") + backup.toUpper() +
                         QStringLiteral(" è di sola lettura"),
                     job_caption(), mb::icon_error);
        return false;
    }

    WaitCursor busy;
    try {
        // The content is complete before save_file starts, so an error while building it leaves
        // the old file untouched.
        const QByteArray content = write_report_content(g, history);
        const save_backup keep{backup, backup_failed};
        save_file(target, content, &keep);
    } catch (const Abandon&) {
        // The user has just answered a question, so no failure message follows.
        return false;
    } catch (...) {
        save_failed();
        return false;
    }
    // Set as soon as the main file is written, because it holds even if a page file fails below.
    g.report_version = current_file_version;
    bool pages_saved = false;
    try {
        pages_saved = save_page_files(g);
    } catch (const Abandon&) {
        return false;
    } catch (...) {
        save_failed();
        return false;
    }
    if (!pages_saved) {
        save_failed();
        return false;
    }
    // The next save of this session keeps this one's signature line too.
    g.save_history = history;
    g.set_modified(false);
    return true;
}

} // namespace morv
