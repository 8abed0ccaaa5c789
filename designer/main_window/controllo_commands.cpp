// The commands of the main window on objects, sections, dialogs and the database.

#include "controllo.h"

#include "designer/designer_dialogs.h"
#include "designer/editing/edit_actions.h"
#include "designer/report_snapshot.h"
#include "model/globale.h"
#include "model/help_topics.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/report_file/page_file.h"
#include "model/report_file/report_file_hooks.h"
#include "model/section_tree.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "platform_ui/dialog_host.h"
#include "print/start_printing.h"
#include "print_ui/connection_dialog.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/product.h"
#include "support/system_utils.h"

#include <QAction>
#include <QFontDialog>
#include <QToolButton>
#include <QUndoStack>

namespace morv {

namespace {

int selected_count() {
    return current_page().selected_count();
}
// Returns the position of the first selected object, or 0 when nothing is selected; callers test
// for 0 before using it. nth_selected counts from 1.
int first_selected() {
    return current_page().nth_selected(1);
}

} // namespace

// Runs `change` through record_report_edit, which gets the undo stack and the report, and then
// refreshes the window. Several callers pass lambdas that capture their locals by reference, so
// `change` must run before this returns and must not be stored for later.
void Tcontrollo::edit(const QString& text, const std::function<void()>& change) {
    record_report_edit(*undo_stack_, g_, text, change);
    refresh();
}

void Tcontrollo::cmd_print() {
    guarded(QStringLiteral("Errore durante la stampa"), job_caption(),
            [this] { start_printing(&g_, false, 0); });
}

// Differs from cmd_print only in the last argument to start_printing, 1 here and 0 there.
void Tcontrollo::cmd_print_manual() {
    guarded(QStringLiteral("Errore durante la stampa"), job_caption(),
            [this] { start_printing(&g_, false, 1); });
}

// Acts on the first selected object even when several are selected. The Enter key is stricter:
// handle_key_press calls this only with exactly one object selected.
void Tcontrollo::cmd_edit_selected() {
    const int position = first_selected();
    if (position == 0) {
        beep();
        return;
    }
    // The dialogs are reached through installed callbacks. If none is installed, edit() is not
    // called either, so the command leaves no undo step.
    if (const auto& open = installed_designer_dialogs().edit_object)
        edit(QStringLiteral("Modifica oggetto"), [&] { open(position); });
}

// Follows the same path as cmd_edit_selected, with another dialog callback. Ctrl+Enter also leads
// here.
void Tcontrollo::cmd_object_links() {
    const int position = first_selected();
    if (position == 0) {
        beep();
        return;
    }
    if (const auto& open = installed_designer_dialogs().object_links)
        edit(QStringLiteral("Legami comunitari"), [&] { open(position); });
}

void Tcontrollo::cmd_general_settings() {
    if (const auto& open = installed_designer_dialogs().general_settings)
        edit(QStringLiteral("Impostazioni generali"), [&] { open(); });
}

// Shares its dialog callback with cmd_section_settings. This one passes section 1 and true, the
// other the current section and false.
void Tcontrollo::cmd_page_setup() {
    if (const auto& open = installed_designer_dialogs().section_settings)
        edit(QStringLiteral("Imposta pagina"), [&] { open(1, true); });
}

void Tcontrollo::cmd_section_settings() {
    if (const auto& open = installed_designer_dialogs().section_settings)
        edit(QStringLiteral("Imposta sezione"),
             [&] { open(current_page().current_section, false); });
}

void Tcontrollo::cmd_object_list() {
    if (const auto& open = installed_designer_dialogs().object_list)
        edit(QStringLiteral("Elenco oggetti"), [&] { open(current_page().current_section); });
}

// Calls the dialog directly instead of through edit(), so this command itself records no undo step
// and does no refresh; cmd_free_sql works the same way.
void Tcontrollo::cmd_database_fields(bool all_sections) {
    if (const auto& open = installed_designer_dialogs().database_fields)
        open(all_sections);
}

void Tcontrollo::cmd_free_sql() {
    if (const auto& open = installed_designer_dialogs().free_query)
        open();
}

void Tcontrollo::cmd_external_page() {
    edit(QStringLiteral("Imposta pagina logica"), [] { open_external_page_dialog(true); });
}

void Tcontrollo::cmd_copy() {
    edit_copy();
}

// edit_paste receives the undo stack itself, so the command does not go through edit() and has to
// call refresh() on its own. Cutting and duplicating follow the same pattern.
void Tcontrollo::cmd_paste() {
    edit_paste(undo_stack_);
    refresh();
}

void Tcontrollo::cmd_cut() {
    edit_cut(undo_stack_);
    refresh();
}

void Tcontrollo::cmd_duplicate() {
    edit_duplicate(undo_stack_);
    refresh();
}

// The number is cast straight to align_op without a range check, so the caller must pass the value
// of an existing enumerator. The same holds for size_op and spacing_op in the next two commands.
void Tcontrollo::cmd_align(int operation) {
    edit_align(undo_stack_, static_cast<align_op>(operation));
}

void Tcontrollo::cmd_same_size(int op) {
    edit_same_size(undo_stack_, static_cast<size_op>(op));
}

void Tcontrollo::cmd_space_evenly(int op) {
    edit_space_evenly(undo_stack_, static_cast<spacing_op>(op));
}

void Tcontrollo::cmd_bring_to_front() {
    edit_bring_to_front(undo_stack_);
}

void Tcontrollo::cmd_send_to_back() {
    edit_send_to_back(undo_stack_);
}

// Asks first, with a wording for one object and another for several, and then deletes the whole
// selection as one edit, so that it forms a single recorded change.
void Tcontrollo::cmd_delete_selected() {
    const int n = selected_count();
    if (n == 0) {
        beep();
        return;
    }
    QString question;
    if (n == 1) {
        question = QStringLiteral("Vuoi veramente cancellare l'elemento selezionato?");
    } else {
        const QString count = QString::number(n);
        const QString article =
            count.startsWith(QLatin1Char('8')) ? QStringLiteral("gli") : QStringLiteral("i");
        question = QStringLiteral("Vuoi cancellare ") + article + QLatin1Char(' ') + count +
                   QStringLiteral(" oggetti selezionati?");
    }
    // Only an explicit yes goes on; no, cancel and closing the box all leave the objects untouched
    // and record nothing.
    if (show_message(question, job_caption(), mb::yes_no_cancel | mb::icon_question) != answer::yes)
        return;
    edit(QStringLiteral("Elimina oggetti"), [] {
        // The selection arrives as comma-separated text. Skipping empty parts matters because an
        // empty text would otherwise give one empty piece, which toInt() turns into position 0.
        const QStringList positions = objects_manager().selected_positions_text(true).split(
            QLatin1Char(','), Qt::SkipEmptyParts);
        QList<int> list;
        for (const QString& p : positions)
            list.append(p.trimmed().toInt());
        // Sorting is done on numbers, since as text "10" would come before "9". The loop then runs
        // from the highest position down, so that a deletion cannot shift the positions still
        // waiting: "3,7,5" is deleted as 7, 5, 3. The last argument is true only for the final
        // call, here the one for 3.
        std::sort(list.begin(), list.end());
        for (int i = list.size() - 1; i >= 0; --i)
            objects_manager().delete_object(list[i], true, i == 0);
    });
}

// Creates an object of the given kind in the current section. Without at_menu_point the
// coordinates come from a default QPoint, so create() receives 0, 0. The guarded call sits inside
// edit(), so a failure is handled while the change is still being recorded.
void Tcontrollo::cmd_new_object(int kind, bool at_menu_point) {
    const int section = current_page().current_section;
    const QPoint at = at_menu_point ? section_menu_point : QPoint();
    edit(QStringLiteral("Nuovo oggetto"), [&] {
        guarded(QStringLiteral("Errore durante la creazione dell'oggetto"), job_caption(),
                [&] { objects_manager().create(kind, section, at.x(), at.y()); });
    });
}

// Takes the first selected object as the model for the dialog and applies the chosen font to the
// text objects in the selection. The first one must be a text object, otherwise the command beeps;
// later ones of another kind are skipped.
void Tcontrollo::cmd_font() {
    const int position = first_selected();
    // Position 0 is turned into a null pointer here, so record_at is not asked for an object that
    // does not exist.
    objs_type* first = position ? record_at(position) : nullptr;
    if (!first || !first->is_text()) {
        beep();
        return;
    }
    label_obj& source = first->label();
    QFontDialog dialog(source.font, this);
    dialog.setObjectName(QStringLiteral("font_dialog"));
    dialog.setWindowTitle(QStringLiteral("Carattere"));
    // Leaving before edit() means that a cancelled dialog neither marks the report as modified nor
    // adds an undo step.
    if (exec_dialog(dialog) != QDialog::Accepted)
        return;
    const QFont font = dialog.currentFont();
    edit(QStringLiteral("Modifica font"), [&] {
        // The selection is noted before the objects change and put back at the end, so the user
        // keeps working on the same objects.
        const QString selection = objects_manager().selected_positions_text(false);
        const cl_logical_page& page = current_page();
        // The loop ends when nth_selected returns 0, that is, after the last selected object.
        for (int n = 1; int i = page.nth_selected(n); ++n) {
            objs_type* object = record_at(i);
            if (!object || !object->is_text())
                continue;
            label_obj& text = object->label();
            // The attributes are copied one at a time instead of assigning the whole font, so that
            // other properties of each object's font keep their values.
            text.font.setFamily(font.family());
            text.font.setPointSizeF(font.pointSizeF());
            text.font.setBold(font.bold());
            text.font.setItalic(font.italic());
            text.font.setUnderline(font.underline());
            text.font.setStrikeOut(font.strikeOut());
            // QFontDialog returns no colour, so the other objects take theirs from the first one,
            // which already has it.
            if (object != first)
                text.font_colour = source.font_colour;
            // Has to follow the font setters, so that the height is refreshed with the new font in
            // place.
            text.refresh_height();
        }
        mark_report_modified();
        objects_manager().restore_selection(selection);
    });
}

// Flips the flag of each selected text object separately. In a mixed selection the objects
// therefore swap states instead of ending up alike: one on and one off become one off and one on.
void Tcontrollo::cmd_invert_display() {
    if (selected_count() == 0) {
        beep();
        return;
    }
    edit(QStringLiteral("Inverti visualizzazione"), [] {
        mark_report_modified();
        const QString selection = objects_manager().selected_positions_text(false);
        const cl_logical_page& page = current_page();
        for (int n = 1; int i = page.nth_selected(n); ++n)
            if (objs_type* object = record_at(i); object && object->is_text())
                object->label().shows_example_value = !object->label().shows_example_value;
        objects_manager().restore_selection(selection);
    });
}

// Sub-sections need report mode. Both refusals come before edit(), so a rejected request leaves no
// undo step.
void Tcontrollo::cmd_new_section() {
    if (!g_.report_mode) {
        beep();
        return;
    }
    // Tested before adding: a page that already holds max_sections is refused, while one with a
    // single place left is still accepted.
    if (current_page().section_count >= cl_logical_page::max_sections) {
        show_message(QStringLiteral("max ") + QString::number(cl_logical_page::max_sections) +
                         QStringLiteral(" sezioni nidificate"),
                     application_title(), mb::icon_information);
        return;
    }
    edit(QStringLiteral("Nuova sotto-sezione"), [] {
        guarded(QStringLiteral("Errore durante la creazione della sezione"), job_caption(),
                [] { add_section(); });
    });
}

// Section 1 cannot be deleted, so any number up to 1 only beeps. The number is read before the
// question and captured by value, so the section deleted is the one that was current when the
// command started.
void Tcontrollo::cmd_delete_section() {
    const int section = current_page().current_section;
    if (section <= 1) {
        beep();
        return;
    }
    if (show_message(
            QStringLiteral(
                "Vuoi eliminare la sezione selezionata con tutti gli oggetti in essa contenuti?"),
            job_caption(), mb::yes_no_cancel | mb::icon_question) != answer::yes)
        return;
    edit(QStringLiteral("Elimina sezione"), [section] {
        guarded(QStringLiteral("Errore durante l'eliminazione della sezione"), job_caption(),
                [section] { delete_section(section); });
    });
}

void Tcontrollo::cmd_database() {
    edit(QStringLiteral("Collegamento al database"), [] { edit_connection(); });
}

void Tcontrollo::cmd_close_database() {
    guarded(QStringLiteral("Errore durante la chiusura del database"), job_caption(),
            [this] { g_.db_morvane->disconnect(false); });
}

// Shows the same remarks that eventFilter puts into the button's tooltip, here separated by "\r\n"
// for the message box.
void Tcontrollo::cmd_remarks() {
    show_message(g_.remarks.join(QStringLiteral("\r\n")), QStringLiteral("*** REMARKS ***"),
                 mb::icon_information);
}

// The setting lives in the report object and marks it as modified, which is why a change of view
// goes through edit(). select_next_object reads the same flag to decide whether Tab passes over
// hidden objects.
void Tcontrollo::cmd_toggle_hidden_objects() {
    edit(QStringLiteral("Oggetti nascosti"), [this] {
        g_.show_hidden_objects = !g_.show_hidden_objects;
        g_.set_modified(true);
    });
}

// Flips the action rather than a variable. On a checkable action toggle() emits toggled and not
// triggered, so the locking code must listen to toggled.
void Tcontrollo::cmd_toggle_lock() {
    action(QStringLiteral("btn_lock"))->toggle();
}

// The confirmation depends on the returned value; if export_logical_page returns false, no success
// message appears.
void Tcontrollo::cmd_export_logical_page() {
    guarded(QStringLiteral("Errore durante l'esportazione della pagina logica"), job_caption(), [] {
        if (export_logical_page(-1, true))
            show_message(QStringLiteral("Pagina logica felicemente exportata"), job_caption(),
                         mb::icon_information);
    });
}

void Tcontrollo::cmd_open_debug_log() {
    view_debug_log();
}

void Tcontrollo::cmd_delete_debug_log() {
    delete_debug_log();
}

void Tcontrollo::cmd_help() {
    show_help_topic(QString::fromLatin1(help_topic_designer));
}

void Tcontrollo::cmd_about() {
    show_message_no_beep(QStringLiteral("MORVANE ") + product_version() +
                             QStringLiteral("\r\n\r\nIl designer dei report e delle etichette."),
                         QStringLiteral("About"), mb::icon_information);
}

} // namespace morv
