#pragma once
// Numbers as text objects print them: the rounding rule, the number formatting rule with
// its four separator formats, the general number text of formula results and the number
// reader that accepts a comma as decimal point.

#include <QString>

namespace morv {

// Rounding modes of text objects.
namespace rounding {
inline constexpr int up = 0;      // "eccesso"
inline constexpr int down = 1;    // "difetto"
inline constexpr int nearest = 2; // "valore più prossimo"
// The rounding position that means no rounding.
inline constexpr int none = -12;
} // namespace rounding

// Number formats: decimal and thousands separators.
namespace number_format {
inline constexpr int point = 0;            // 1234.5
inline constexpr int comma = 1;            // 1234,5
inline constexpr int dots_and_comma = 2;   // 1.234,5
inline constexpr int commas_and_point = 3; // 1,234.5
} // namespace number_format

// x rounded to 10^position (position -2 keeps two decimals) with a rounding mode.
double round_to_position(double x, int position, int mode);

// The number formatting rule: format, minimum integer digits (formats 0 and 1 only),
// decimals and fixed decimals. "*** ERRORE ***" when the number cannot be written.
QString format_number(double x, int format, int min_integer_digits, int decimals,
                      int fixed_decimals);

// Integers without decimals, other numbers with up to 7 decimals and no trailing zeros,
// "." as separator.
QString general_number_text(double x);

// Reads a number written with "." or "," as decimal point, blanks around it allowed.
// False for an empty text or one that is not a number.
bool read_number(const QString& text, double& value);

// The decimal separator of a number format.
QChar decimal_separator(int format);

} // namespace morv
