// Opening, saving and closing: the commands of the "File" menu and the close question.

#include "controllo.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "objects/objects_manager.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QUndoStack>

namespace morv {

void Tcontrollo::cmd_load() {
    guarded(QStringLiteral("Errore durante il caricamento del report"), job_caption(), [this] {
        // A report that was not read leaves the one shown as it was (or empty).
        g_.load_report(QString(), QString());
    });
    // The recorded steps refer to the previous report and must not be applied to the one just
    // loaded.
    undo_stack_->clear();
    refresh();
}

// Returns true only if save_report did. `saved` starts as false, so a save that ends early inside
// guarded() counts as failed. The selection is put back and the window refreshed in either case,
// but the undo stack is marked clean only after a success, so that its clean state matches the
// file.
bool Tcontrollo::save_report_keeping_selection(const QString& path) {
    const QString selection = objects_manager().selected_positions_text(false);
    bool saved = false;
    guarded(QStringLiteral("Salvataggio fallito"), job_caption(),
            [&] { saved = g_.save_report(path); });
    objects_manager().restore_selection(selection);
    if (saved)
        undo_stack_->setClean();
    refresh();
    return saved;
}

void Tcontrollo::cmd_save() {
    save_report_keeping_selection(g_.file_name);
}

void Tcontrollo::cmd_save_as() {
    // A failed save under a new name keeps the name the report had.
    const QString previous = g_.file_name;
    // The order of the two tests matters: the save runs first, then the name it left behind is
    // compared with the copy taken before.
    if (!save_report_keeping_selection(QString()) && g_.file_name != previous)
        g_.set_file_name(previous);
}

// `closed` stays false unless close_report returns true, so a refused or failed close keeps the
// undo steps of the report still open.
void Tcontrollo::cmd_new_report() {
    bool closed = false;
    guarded(QStringLiteral("Errore durante la chiusura del report"), job_caption(),
            [&] { closed = g_.close_report(); });
    if (closed)
        undo_stack_->clear();
    refresh();
}

void Tcontrollo::cmd_save_information() {
    try {
        g_.save_signature_line(true);
    } catch (const Abandon&) {
        // Abandon means the user gave up, so the report is not marked as modified.
        return;
    }
    g_.set_modified(true);
    apply_enabling_rules();
}

// Returns true when the window may close. For a modified report, "no" goes on without saving,
// while cancel, closing the box or a failed save keeps the window open.
bool Tcontrollo::may_close() {
    if (g_.modified) {
        if (!save_without_asking) {
            const int reply = show_message(QStringLiteral("Vuoi salvare le modifiche?"),
                                           job_caption(), mb::yes_no_cancel | mb::icon_question);
            if (reply == answer::cancel || reply == answer::closed)
                return false;
            if (reply == answer::yes && !save_report_keeping_selection(g_.file_name))
                return false;
        } else if (!save_report_keeping_selection(g_.file_name)) {
            // After a failed silent save the flag is dropped, so the next attempt to close asks
            // the user.
            save_without_asking = false;
            return false;
        }
    }
    // Asked even if nothing was modified, and after any saving. The second button is the default,
    // so pressing Enter does not close the window.
    if (g_.sql_debug) {
        const QString question =
            debug_mode_notice(g_.log_all_events) + QStringLiteral("\r\n\r\nVuoi chiudere davvero?");
        if (show_message(question, job_caption(),
                         mb::yes_no_cancel | mb::icon_question | mb::default_button2) !=
            answer::yes)
            return false;
    }
    return true;
}

} // namespace morv
