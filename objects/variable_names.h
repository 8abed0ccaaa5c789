#pragma once
// The names the object editing dialog gives to a variable's kinds and value types, shared
// by every place that lists variables.

#include <QString>

namespace morv {

// "colonna database", "parametro", "SQL group function", "SQL syntax pre-elaborato",
// "SQL syntax"; empty for other codes.
QString variable_kind_name(int variable_kind);

// "numero", "testo", "logico" (the runtime questions' reading of value type 2); empty for
// other codes.
QString value_type_name(int value_type);

} // namespace morv
