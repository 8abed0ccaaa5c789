// Logical pages: switching, and inserting or deleting one (which needs a restart).

#include "controllo.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/system_utils.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>

namespace morv {

// Returns the page that is current afterwards, which is how a caller learns that a switch was
// refused or failed. A call made while another switch is running changes nothing and just reports
// the current page.
int Tcontrollo::switch_logical_page(int target, bool update_spin) {
    if (page_switch_depth != 0)
        return current_page_number();
    ++page_switch_depth;
    const int previous = current_page_number();
    if (target >= 1 && target <= g_.logical_page_count) {
        QScrollBar* bar = sbox_->verticalScrollBar();
        // The view is at the top during the switch and goes back afterwards; QScrollBar clamps the
        // old position if the new page is shorter.
        const int position = bar->value();
        bar->setValue(0);
        try {
            g_.select_logical_page(target, true, false);
        } catch (...) {
            // A failed switch goes back to the page shown before, and the exception ends here.
            g_.select_logical_page(previous, true, true);
        }
        refresh();
        bar->setValue(position);
    } else {
        beep();
    }
    if (update_spin) {
        // Without the blocker, setValue would emit the spin box's change signal as if the user had
        // typed a page. After a refused target this also puts the real page number back in the
        // box.
        const QSignalBlocker block(i_pagina_logica_);
        i_pagina_logica_->setValue(current_page_number());
    }
    --page_switch_depth;
    return current_page_number();
}

namespace {

bool confirm_page_change(bool insert) {
    const QString text =
        QStringLiteral("Vuoi ") +
        (insert ? QStringLiteral("INSERIRE una nuova pagina logica alla posizione corrente")
                : QStringLiteral("ELIMINARE la pagina logica attiva")) +
        QStringLiteral("?\r\n\r\nATTENZIONE: il file sarà salvato e il programma dovrà essere "
                       "riavviato per concludere l'operazione");
    // No and Cancel both count as a refusal.
    return show_message(text, job_caption(), mb::yes_no_cancel | mb::icon_question) == answer::yes;
}

} // namespace

void Tcontrollo::cmd_insert_logical_page() {
    if (!confirm_page_change(true))
        return;
    const int before = g_.logical_page_count;
    g_.add_logical_page();
    // An unchanged page count is the sign that nothing was inserted, and then no restart is asked
    // for.
    if (g_.logical_page_count == before)
        return;
    finish_page_change();
}

void Tcontrollo::cmd_delete_logical_page() {
    if (!confirm_page_change(false))
        return;
    const int before = g_.logical_page_count;
    g_.delete_logical_page();
    if (g_.logical_page_count == before)
        return;
    finish_page_change();
}

void Tcontrollo::finish_page_change() {
    switch_logical_page(current_page_number(), true);
    refresh();
    const int reply = show_message(QStringLiteral("Il programma ora deve essere riavviato per "
                                                  "rendere operative le modifiche.\r\n\r\nVuoi "
                                                  "salvare le modifiche?"),
                                   job_caption(), mb::yes_no | mb::icon_question);
    // The reply becomes the modified flag, so "no" leaves the report counted as unmodified. Both
    // flags must be set before close(), which delivers the close event at once.
    g_.set_modified(reply == answer::yes);
    save_without_asking = true;
    close();
}

} // namespace morv
