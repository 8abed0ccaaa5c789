/*
 * Picks the dialog that fits the kind of object at a list position, runs it until it gives a
 * result, and hooks this path into the designer's table of installed dialogs.
 */
#include "object_dialogs.h"

#include "graphic_dialogs.h"
#include "label_dialog.h"

#include "designer/designer_dialogs.h"
#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "platform_ui/dialog_host.h"

#include <QApplication>

namespace morv {

bool edit_object_at(int position) {
    objs_type* object = record_at(position);
    // A position without an object counts as not confirmed, and no dialog opens.
    if (!object)
        return false;
    QWidget* owner = QApplication::activeWindow();
    if (object->is_text()) {
        Tlabels dialog(object->label(), position, owner);
        return exec_dialog(dialog) == QDialog::Accepted;
    }
    if (object->is_image()) {
        Tbmps dialog(object->bitmap(), position, owner);
        return exec_dialog(dialog) == QDialog::Accepted;
    }
    // Whatever is neither text nor image ends here, so a further kind of object needs its own test
    // above.
    Tdlg_rect_settings dialog(object->graphic(), position, owner);
    return exec_dialog(dialog) == QDialog::Accepted;
}

void install_object_dialogs() {
    installed_designer_dialogs().edit_object = [](int position) { edit_object_at(position); };
}

} // namespace morv
