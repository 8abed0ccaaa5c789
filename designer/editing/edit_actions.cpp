/*
 * Runs the page edits through record_edit, which compares the page before and after. What the
 * inner functions return is dropped: an edit that merely beeps leaves the page equal, so no step
 * is pushed and the result is false. Copying bypasses record_edit because it leaves the page as it
 * was.
 */
#include "edit_actions.h"

#include "clipboard_record.h"
#include "edit_command.h"
#include "styles.h"

#include "model/jobs.h"
#include "support/system_utils.h"

namespace morv {

bool edit_copy() {
    return copy_objects(0);
}

// With objects 3 and 5 selected, 3 is cut and 5 stays. Undo brings the object back but does not
// touch the clipboard.
bool edit_cut(QUndoStack* stack) {
    const int first = current_page().nth_selected(1);
    if (first == 0) {
        beep();
        return false;
    }
    return record_edit(stack, QStringLiteral("Taglia"), [&] { cut_object(first); });
}

bool edit_paste(QUndoStack* stack) {
    return record_edit(stack, QStringLiteral("Incolla"), [] { paste_objects(); });
}

bool edit_duplicate(QUndoStack* stack) {
    return record_edit(stack, QStringLiteral("Duplica"), [] { duplicate_selection(); });
}

bool edit_align(QUndoStack* stack, align_op op) {
    return record_edit(stack, QStringLiteral("Allinea"), [&] { align_selection(op); });
}

bool edit_same_size(QUndoStack* stack, size_op op) {
    return record_edit(stack, QStringLiteral("Stessa dimensione"), [&] { same_size(op); });
}

bool edit_space_evenly(QUndoStack* stack, spacing_op op) {
    return record_edit(stack, QStringLiteral("Spaziatura uniforme"), [&] { space_evenly(op); });
}

bool edit_bring_to_front(QUndoStack* stack) {
    return record_edit(stack, QStringLiteral("Porta in primo piano"), [] { bring_to_front(); });
}

bool edit_send_to_back(QUndoStack* stack) {
    return record_edit(stack, QStringLiteral("Porta sullo sfondo"), [] { send_to_back(); });
}

bool edit_transfer_style(QUndoStack* stack, const objs_type* source, int mask) {
    return record_edit(stack, QStringLiteral("Applica stile"),
                       [&] { transfer_style(source, mask); });
}

} // namespace morv
