/*
 * Gives each field type its short name and sorts the types into integer, numeric and text groups.
 * The numeric test builds on the integer one, so a type added to the integer switch becomes
 * numeric too, while the text test is a list of its own.
 */
#include "field_type.h"

namespace morv {

QString field_type_name(field_type type) {
    // There is no default case, so a compiler that checks switches over enumerations can point out
    // a new type without a name.
    switch (type) {
    case field_type::unknown:
        return QStringLiteral("unknown");
    case field_type::string:
        return QStringLiteral("string");
    case field_type::smallint:
        return QStringLiteral("smallint");
    case field_type::integer:
        return QStringLiteral("integer");
    case field_type::word:
        return QStringLiteral("word");
    case field_type::boolean:
        return QStringLiteral("boolean");
    case field_type::floating:
        return QStringLiteral("float");
    case field_type::currency:
        return QStringLiteral("currency");
    case field_type::bcd:
        return QStringLiteral("bcd");
    case field_type::date:
        return QStringLiteral("date");
    case field_type::time:
        return QStringLiteral("time");
    case field_type::date_time:
        return QStringLiteral("datetime");
    case field_type::bytes:
        return QStringLiteral("bytes");
    case field_type::var_bytes:
        return QStringLiteral("varbytes");
    case field_type::auto_inc:
        return QStringLiteral("autoinc");
    case field_type::blob:
        return QStringLiteral("blob");
    case field_type::memo:
        return QStringLiteral("memo");
    case field_type::graphic:
        return QStringLiteral("graphic");
    case field_type::fixed_char:
        return QStringLiteral("fixedchar");
    case field_type::wide_string:
        return QStringLiteral("widestring");
    case field_type::largeint:
        return QStringLiteral("largeint");
    }
    // Reached by a number cast to field_type that matches no enumerator: 20 gives "type 20".
    return QStringLiteral("type ") + QString::number(position_of(type));
}

bool is_integer_type(field_type type) {
    switch (type) {
    case field_type::smallint:
    case field_type::integer:
    case field_type::word:
    case field_type::auto_inc:
    case field_type::largeint:
        return true;
    // Floating, currency and BCD fall here because their values can have a fraction.
    default:
        return false;
    }
}

bool is_numeric_type(field_type type) {
    // Boolean and the date and time types are left out, so they count as neither numeric nor text.
    return is_integer_type(type) || type == field_type::floating || type == field_type::currency ||
           type == field_type::bcd;
}

bool is_text_type(field_type type) {
    // Memo counts as text, but blob, graphic and the byte types do not.
    return type == field_type::string || type == field_type::fixed_char ||
           type == field_type::wide_string || type == field_type::memo;
}

} // namespace morv
