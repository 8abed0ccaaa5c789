#pragma once
// Field data types, numbered by their position in the engine's enumeration: report code
// stores and compares these numbers (stored-procedure type codes, substitution rules).

#include <QString>

namespace morv {

enum class field_type : int {
    unknown = 0,
    string = 1,
    smallint = 2,
    integer = 3,
    word = 4,
    boolean = 5,
    floating = 6,
    currency = 7,
    bcd = 8,
    date = 9,
    time = 10,
    date_time = 11,
    bytes = 12,
    var_bytes = 13,
    auto_inc = 14,
    blob = 15,
    memo = 16,
    graphic = 17,
    // Further positions of the enumeration that the drivers can produce.
    fixed_char = 23,
    wide_string = 24,
    largeint = 25,
};

inline int position_of(field_type type) {
    return static_cast<int>(type);
}

// A short English name for traces and test transcripts ("string", "integer", ...).
QString field_type_name(field_type type);

// Integer kinds: small integer, integer, word, auto-increment, large integer.
bool is_integer_type(field_type type);
// Integer kinds plus float, currency and BCD.
bool is_numeric_type(field_type type);
// String, fixed char, wide string and memo: values that are text by nature.
bool is_text_type(field_type type);

} // namespace morv
