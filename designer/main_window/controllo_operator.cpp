// System-operator mode and the save-version switch, both behind the operator password.

#include "controllo.h"

#include "model/globale.h"
#include "platform/operator_password.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/product.h"

#include <QAction>

#include <vector>

namespace morv {

// False covers a cancelled form, a refused answer and a check that ends before it assigns its
// result, because accepted starts out false and only the check sets it.
bool Tcontrollo::operator_password_accepted(const QString& question, const QString& refusal) {
    std::vector<FormField> fields(1);
    fields[0].label = question;
    fields[0].secret = true;
    if (!ui().edit_form(QStringLiteral("System operator"), fields))
        return false;
    const QString answer = fields[0].value;
    bool accepted = false;
    guarded(QStringLiteral("Errore durante la verifica della password"), product_name(),
            [&] { accepted = operator_answer_accepted(answer); });
    // An empty answer is refused without a message; the refusal text is kept for something that
    // was really typed.
    if (!accepted && !answer.isEmpty())
        show_message(refusal, product_name(), mb::icon_information);
    return accepted;
}

void Tcontrollo::cmd_system_operator() {
    if (!operator_password_accepted(QStringLiteral("Inserisci la password di autorizzazione"),
                                    QStringLiteral("Password NON valida")))
        return;
    enter_system_operator_mode();
}

void Tcontrollo::ask_system_operator_password() {
    // Asked after the key press has been consumed, not inside its delivery.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is tested when the queued call runs, not when it is posted: of two requests
            // waiting in the queue, the second asks nothing if the first has switched the mode on.
            if (!g_.system_operator)
                cmd_system_operator();
        },
        Qt::QueuedConnection);
}

void Tcontrollo::cmd_dont_write_version() {
    if (!g_.system_operator &&
        !operator_password_accepted(QStringLiteral("Inserisci la password di riconoscimento"),
                                    QStringLiteral("Password NON riconosciuta"))) {
        // A checkable action flips its own mark when clicked, so a refusal has to put the mark
        // back to what the flag says.
        action(QStringLiteral("itm_non_inserire_versione"))->setChecked(g_.dont_write_version);
        return;
    }
    g_.dont_write_version = !g_.dont_write_version;
    action(QStringLiteral("itm_non_inserire_versione"))->setChecked(g_.dont_write_version);
}

} // namespace morv
