// The keys of the surface: page navigation, object selection with Tab, moving and
// resizing with the arrows, Enter for the dialogs. The window sees them before its
// controls.

#include "controllo.h"

#include "designer/designer_dialogs.h"
#include "designer/surface/design_surface.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "support/system_utils.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QSpinBox>
#include <QToolButton>

namespace morv {

namespace {

bool is_arrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// Gives key events of this window and its child widgets to the two key handlers first; returning
// true stops the event before the control sees it. Popups and modal dialogs keep their own keys,
// and isAncestorOf is false for widgets in a separate window.
bool Tcontrollo::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool ours = widget && (widget == this || isAncestorOf(widget));
    if (ours && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool handled = event->type() == QEvent::KeyPress
                                 ? handle_key_press(key->key(), key->modifiers())
                                 : handle_key_release(key->key(), key->modifiers());
        if (handled)
            return true;
    }
    // The tooltip is rebuilt when the mouse enters the button, so it shows the remarks as they are
    // at that moment. The event itself still goes on to the normal handling.
    if (watched == speed_button(QStringLiteral("btn_remarks")) && event->type() == QEvent::Enter &&
        !g_.remarks.isEmpty())
        action(QStringLiteral("btn_remarks"))->setToolTip(g_.remarks.join(QLatin1Char('\n')));
    // The page number box must not keep the focus, so it is passed to the window. The call is
    // queued to let the current focus change finish first.
    if (watched == i_pagina_logica_ && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(
            this, [this] { setFocus(); }, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

// Returns true when the key is used up, including when it only beeps. Alt is excluded from the
// Ctrl block, which also leaves out AltGr where it is reported as Ctrl+Alt.
bool Tcontrollo::handle_key_press(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (ctrl && !alt) {
        switch (key) {
        case Qt::Key_PageUp:
            // Page Up and Page Down stop with a beep at the first and last page, unlike Ctrl+Tab,
            // which wraps around.
            if (current_page_number() <= 1)
                beep();
            else
                switch_logical_page(current_page_number() - 1, true);
            return true;
        case Qt::Key_PageDown:
            if (current_page_number() >= g_.logical_page_count)
                beep();
            else
                switch_logical_page(current_page_number() + 1, true);
            return true;
        case Qt::Key_Home:
            switch_logical_page(1, true);
            return true;
        case Qt::Key_End:
            switch_logical_page(g_.logical_page_count, true);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true; // acts on release
        default:
            break;
        }
    }
    // Swallowing the press keeps Qt from moving the focus to another control; handle_key_release
    // then does the work. Shift+Tab usually arrives as Key_Backtab, so both codes are tested.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !alt)
        return true; // acts on release
    // Arrows, Esc and the zoom keys belong to the surface (it beeps without a selection).
    if ((key == Qt::Key_Escape || is_arrow(key)) && !alt)
        return surface_->handle_key(key, modifiers);
    // Key_Equal is accepted because on many keyboards plus shares its key and would otherwise need
    // Shift.
    if (ctrl &&
        (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus || key == Qt::Key_0))
        return surface_->handle_key(key, modifiers);
    // Return is the main key and Enter the one on the keypad. Exactly one object must be selected.
    // Shift is tested before Ctrl, so with both held the font dialog opens.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const int selected = current_page().selected_count();
        if (selected != 1) {
            beep();
            return true;
        }
        if (shift)
            cmd_font();
        else if (ctrl)
            cmd_object_links();
        else
            cmd_edit_selected();
        return true;
    }
    return false;
}

bool Tcontrollo::handle_key_release(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Either sign of Shift is enough, the Backtab code or the modifier, so the direction does not
    // depend on which of them the release reports.
    const bool backwards = key == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier);
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    if (alt)
        return false;
    if (ctrl) {
        // Next or previous logical page, wrapping around.
        const int count = g_.logical_page_count;
        const int page = current_page_number();
        // With 3 pages, going forward from 3 leads to 1 and going backwards from 1 leads to 3.
        switch_logical_page(
            backwards ? (page == 1 ? count : page - 1) : (page == count ? 1 : page + 1), true);
        return true;
    }
    select_next_object(!backwards);
    return true;
}

// Starts from the first selected object, or from 0 if there is none, and moves the selection to
// the neighbour in the given direction. A result of 0 means there is nothing to select, and the
// current selection stays as it is.
void Tcontrollo::select_next_object(bool forward) {
    const cl_logical_page& page = current_page();
    const int start = page.nth_selected(1);
    const int next = objects_manager().next_object(start, forward, !g_.show_hidden_objects);
    if (next == 0)
        return;
    objects_manager().select(next, true, false);
    redraw();
}

} // namespace morv
