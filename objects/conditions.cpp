// Print-if and ask-if conditions, evaluated through the formula engine.

#include "formula_port.h"
#include "label_obj.h"
#include "objects_manager.h"

#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

// A condition that cannot be evaluated counts as false: the message appears and the object is left
// out, but the print is not abandoned here.
bool TObjects::print_if(const objs_type& object) const {
    const QString& condition = object.common.print_if;
    if (condition.isEmpty())
        return true;
    const condition_result r = evaluate_condition(condition, formula_mode::evaluation);
    if (!r.ok) {
        show_message(r.message, QStringLiteral("STAMPA SE ... - ") + object.name(), mb::icon_error);
        return false;
    }
    return r.value;
}

// Trims the caller's string in place, so a condition of blanks becomes empty, which print_if takes
// as always print. Check mode reports errors without using the condition's value.
bool TObjects::check_print_if(QString& condition) const {
    condition = condition.trimmed();
    if (condition.isEmpty())
        return true;
    const condition_result r = evaluate_condition(condition, formula_mode::check);
    if (!r.ok) {
        show_message(r.message, QStringLiteral("STAMPA SE ..."), mb::icon_error);
        return false;
    }
    return true;
}

// The condition matters only for an object with a runtime question; an empty one means ask, a
// failing one means don't ask.
bool TObjects::ask_if(const label_obj& object) const {
    if (!object.runtime_question)
        return false;
    if (object.ask_if.isEmpty())
        return true;
    const condition_result r = evaluate_condition(object.ask_if, formula_mode::evaluation);
    if (!r.ok) {
        show_message(r.message, QStringLiteral("Domanda a runtime se ..."), mb::icon_error);
        return false;
    }
    return r.value;
}

} // namespace morv
