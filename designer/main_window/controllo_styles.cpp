// The style transfer: capturing an object's style and applying it, whole or in part.

#include "controllo.h"

#include "style_choice_dialog.h"

#include "designer/editing/edit_actions.h"
#include "designer/editing/styles.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "platform_ui/dialog_host.h"
#include "support/system_utils.h"

#include <QAction>
#include <QMenu>

namespace morv {

namespace {

// The parts of "Scegli", in the order the question offers them, with their masks.
struct choice_part {
    // One answer of the question: the text shown, the bit passed on to the transfer, and the menu
    // item whose enabled state says whether the answer may be chosen.
    const char* caption;
    int mask;
    const char* item;
};
// The position in this table is the dialog's 1-based answer and is also what last_style_choice
// remembers, so reordering the rows changes what a remembered choice means. The masks are separate
// bits and don't follow the row order.
const choice_part choice_parts[] = {
    {"Dimensioni", 1, "itm_stile_dimensioni"},
    {"Font", 2, "itm_stile_font"},
    {"Legami comunitari", 32, "itm_stile_legami"},
    {"Formattazione", 4, "itm_stile_formattazione"},
    {"Formato numerico", 16, "itm_stile_formato_numerico"},
    {"Valori", 8, "itm_stile_valori"},
    {"Visualizzazione", 64, "itm_stile_visualizzazione"},
};

// Each pair: a menu-bar item and its context-menu twin.
const char* const part_items[][2] = {
    {"itm_stile_tutto", "pop_stile_tutto"},
    {"itm_stile_dimensioni", "pop_stile_dimensioni"},
    {"itm_stile_font", "pop_stile_font"},
    {"itm_stile_formattazione", "pop_stile_formattazione"},
    {"itm_stile_valori", "pop_stile_valori"},
    {"itm_stile_formato_numerico", "pop_stile_formato_numero"},
    {"itm_stile_visualizzazione", "pop_stile_visualizzazione"},
    {"itm_stile_legami", "pop_stile_legami"},
};

} // namespace

// Remembers the source by tag and page number and keeps no pointer to the record. With nothing
// selected it beeps, and the style captured earlier stays in force.
void Tcontrollo::cmd_capture_style() {
    const int position = current_page().nth_selected(1);
    objs_type* first = position ? record_at(position) : nullptr;
    if (!first) {
        beep();
        return;
    }
    style_source_tag = first->tag;
    style_source_page = current_page_number();
}

void Tcontrollo::refresh_style_items() {
    objs_type* source = style_source();
    const int first_position = current_page().nth_selected(1);
    objs_type* first = first_position ? record_at(first_position) : nullptr;
    const QString caption =
        source ? QStringLiteral("Applica stile <") + source->name().left(15) + QLatin1Char('>')
               : QStringLiteral("Applica stile");
    // The source can't be applied to itself: while it is the first selected object, all the style
    // items are disabled.
    const bool available = source && source != first;
    for (QMenu* menu : {menu_apply_style_, pop_apply_style_}) {
        menu->setTitle(caption);
        menu->menuAction()->setEnabled(available);
    }
    action(QStringLiteral("itm_stile_scegli"))->setEnabled(available);
    for (const auto& pair : part_items) {
        // The mask is read from the data of the menu-bar action; the context-menu twin gets the
        // same verdict without being asked for its own.
        const int mask = action(QString::fromLatin1(pair[0]))->data().toInt();
        bool allowed = available && first;
        const cl_logical_page& page = current_page();
        // Walks the selection until nth_selected gives 0. One object that can't take this part
        // disables the item for the whole selection, and the loop stops there; the source itself
        // is passed over if it is among the selected.
        for (int n = 1; allowed; ++n) {
            const int i = page.nth_selected(n);
            if (i == 0)
                break;
            if (objs_type* target = record_at(i); target && target != source)
                allowed = style_allowed(*target, source, mask);
        }
        for (const char* name : pair)
            action(QString::fromLatin1(name))->setEnabled(allowed);
    }
}

void Tcontrollo::cmd_apply_style(int mask) {
    objs_type* source = style_source();
    // Checked here as well as in the menus, since the source or the selection may be gone by the
    // time the command runs.
    if (!source || current_page().selected_count() == 0) {
        beep();
        return;
    }
    edit_transfer_style(undo_stack_, source, mask);
}

void Tcontrollo::cmd_choose_style() {
    objs_type* source = style_source();
    if (!source || current_page().selected_count() == 0) {
        beep();
        return;
    }
    // The answers take their enabled state from the menu items, so those must be brought up to
    // date for the present selection first.
    refresh_style_items();
    QStringList choices;
    std::vector<bool> enabled;
    for (const choice_part& part : choice_parts) {
        choices << QString::fromUtf8(part.caption);
        enabled.push_back(action(QString::fromLatin1(part.item))->isEnabled());
    }
    style_choice_dialog dialog(
        QStringLiteral("Applica formato <") + source->name() + QLatin1Char('>'),
        QStringLiteral("Quale porzione di formato vuoi applicare agli oggetti selezionati?"),
        choices, enabled, last_style_choice, this);
    if (exec_dialog(dialog) != QDialog::Accepted || dialog.choice() == 0)
        return;
    last_style_choice = dialog.choice();
    // Answers count from 1 and the table from 0: answer 3 is row 2, "Legami comunitari", with mask
    // 32.
    cmd_apply_style(choice_parts[last_style_choice - 1].mask);
}

} // namespace morv
