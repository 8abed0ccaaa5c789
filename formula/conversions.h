#pragma once
// The conversions function parameters go through. A text that does not convert raises
// morv::Error with a message that names it.

#include <QString>

#include <cstdint>

namespace morv {

// A number written with "." or "," as decimal point (an exponent allowed).
double number_of(const QString& text);

// A whole number: optional sign and digits, blanks around allowed; nothing else.
std::int64_t integer_of(const QString& text);

// The tolerant conversion to an integer: a fraction within 1e-4 of one half is first
// pushed away from zero by a fifth of itself (so 2.49996 gives 3 like 2.5), then the
// nearest integer is taken. Raises when the value does not fit 64 bits.
std::int64_t tolerant_integer(double x);
// The nearest integer, halves to even; raises when the value does not fit 64 bits.
std::int64_t nearest_integer(double x);

// A double as the classic general float text: up to 15 significant digits, an exponent
// ("1E20", "1E-6") for very large or very small magnitudes, "." as decimal point.
QString general_float_text(double x);

} // namespace morv
