#pragma once
// The edit commands of the designer's menus and speed bar on the selected objects of the
// current logical page, each one step of the undo stack (which may be null).

#include "arrange.h"

class QUndoStack;

namespace morv {

class objs_type;

// "Copia": the selection onto the clipboard (no change of the report).
bool edit_copy();
// "Taglia": the first selected object is copied and deleted.
bool edit_cut(QUndoStack* stack);
bool edit_paste(QUndoStack* stack);
bool edit_duplicate(QUndoStack* stack);
bool edit_align(QUndoStack* stack, align_op op);
bool edit_same_size(QUndoStack* stack, size_op op);
bool edit_space_evenly(QUndoStack* stack, spacing_op op);
bool edit_bring_to_front(QUndoStack* stack);
bool edit_send_to_back(QUndoStack* stack);
// "Applica stile": a mask of style parts from the captured source.
bool edit_transfer_style(QUndoStack* stack, const objs_type* source, int mask);

} // namespace morv
