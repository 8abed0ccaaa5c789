#include "form_geometry.h"

#include "platform/settings_store.h"
#include "support/errors.h"

#include <QRect>
#include <QWidget>

namespace morv {

void save_restore_geometry(QWidget& form, bool save, const QString& name) {
    const QString key_name = name.isEmpty() ? form.objectName() : name;
    if (key_name.isEmpty())
        return;
    try {
        const QString path = program_key_path(QString(), key_name);
        if (save) {
            TMyRegistry key(path, false, true);
            const QRect g = form.geometry();
            key.write_numbered(0, g.x());
            key.write_numbered(1, g.y());
            key.write_numbered(2, g.width());
            key.write_numbered(3, g.height());
        } else {
            const TMyRegistry key(path, true, false);
            const int left = key.read_numbered_int(0, 0);
            const int top = key.read_numbered_int(1, 0);
            const int width = key.read_numbered_int(2, 0);
            const int height = key.read_numbered_int(3, 0);
            // A zero size would make the window vanish: keep the current one then.
            form.setGeometry(left, top, width > 0 ? width : form.width(),
                             height > 0 ? height : form.height());
        }
    } catch (const Error&) {
        // Remembering a window's place is a courtesy; it never stops the dialog.
    }
}

} // namespace morv
