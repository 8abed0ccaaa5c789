#pragma once
// Values a caller gives by name (a host program, a command line). A name addresses the
// report's variables (kind 2), found on any logical page, the current one first, ignoring
// case, as the runtime library's setters find them; a fixed text, image or frame of the
// same name is never the target. Where formulas may be given a value too (trying a formula
// against fixed values of others), a formula of that name is taken when no variable has it.

#include <QString>

namespace morv {

class label_obj;

enum class value_targets { variables, variables_and_formulas };

// The object a name addresses, or null.
label_obj* object_for_value(const QString& name, value_targets targets);

// Gives the addressed object the value, as its example value (what parameter variables and
// check mode use) and as its current value. When no object answers to the name, false and
// why = "Variabile <" + name + "> non trovata".
bool set_value_by_name(const QString& name, const QString& value, value_targets targets,
                       QString& why);

} // namespace morv
