/*
 * Translates the numeric codes of a variable's kind and value type into fixed display texts. The
 * two functions are independent switches without shared state. An unknown code yields a null
 * QString rather than an error, so a caller that needs a text has to test for it.
 */
#include "variable_names.h"

#include "label_obj.h"

namespace morv {

QString variable_kind_name(int variable_kind) {
    switch (variable_kind) {
    case variable_kinds::database_column:
        return QStringLiteral("colonna database");
    case variable_kinds::parameter:
        return QStringLiteral("parametro");
    case variable_kinds::sql_group:
        return QStringLiteral("SQL group function");
    case variable_kinds::sql_preprocessed:
        return QStringLiteral("SQL syntax pre-elaborato");
    case variable_kinds::sql:
        return QStringLiteral("SQL syntax");
    default:
        return QString();
    }
}

QString value_type_name(int value_type) {
    switch (value_type) {
    case value_types::number:
        return QStringLiteral("numero");
    case value_types::text:
        return QStringLiteral("testo");
    case value_types::logical:
        return QStringLiteral("logico");
    default:
        return QString();
    }
}

} // namespace morv
