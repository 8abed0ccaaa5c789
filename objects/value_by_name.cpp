/*
 * Resolves a name to a report object and stores a value in it, looking among formulas only after
 * the variables gave nothing and the caller allowed it.
 */
#include "value_by_name.h"

#include "label_obj.h"
#include "objects_manager.h"

namespace morv {

label_obj* object_for_value(const QString& name, value_targets targets) {
    const TObjects& objects = objects_manager();
    objs_type* found = objects.find_by_name(name, make_kind_set({kind::variabile}), true);
    if (!found && targets == value_targets::variables_and_formulas)
        found = objects.find_by_name(name, make_kind_set({kind::formula}), true);
    return found ? found->as_label() : nullptr;
}

bool set_value_by_name(const QString& name, const QString& value, value_targets targets,
                       QString& why) {
    label_obj* target = object_for_value(name, targets);
    // Nothing is changed when the name is unknown. On success why keeps what the caller had in it.
    if (!target) {
        why = QStringLiteral("Variabile <") + name + QStringLiteral("> non trovata");
        return false;
    }
    target->example_value = value;
    target->set_value(value);
    return true;
}

} // namespace morv
