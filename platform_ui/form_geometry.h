#pragma once
// Where a window was: its position and size kept in the settings store.

#include <QString>

class QWidget;

namespace morv {

// Saves (save = true) or restores a window's position and size under the program's key:
// values "0".."3" = left, top, width, height of the key name (the form's objectName when
// name is empty). Restoring a key that was never saved changes nothing, and a stored width
// or height of 0 keeps the window's current size. Failures are ignored.
void save_restore_geometry(QWidget& form, bool save, const QString& name = QString());

} // namespace morv
