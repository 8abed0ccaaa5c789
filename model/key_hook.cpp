/*
 * Installs itself as an event filter on the application object for as long as it lives, and offers
 * key presses to the global context before their receivers see them.
 */
#include "key_hook.h"

#include "globale.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace morv {

key_hook_filter::key_hook_filter(Tglobale& globale) : globale_(globale) {
    // Without an application object there is nothing to filter, and the object stays idle.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

key_hook_filter::~key_hook_filter() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool key_hook_filter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        // Returning true ends the event here, so a key the hook has handled never reaches the
        // watched object.
        if (globale_.key_hook(key->key(), m & Qt::ControlModifier, m & Qt::ShiftModifier, m & Qt::AltModifier,
                              key->isAutoRepeat()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace morv
