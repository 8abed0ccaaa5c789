#pragma once
// Checks of numbers typed into dialog fields. A failed check has shown its message (with
// the field's description as caption) and gives no value.

#include <QString>

#include <optional>

namespace morv {

// Reads a typed number; a comma counts as the decimal point.
std::optional<double> read_typed_number(const QString& text);
std::optional<double> check_real(const QString& text, const QString& description, double maximum,
                                 double minimum);
std::optional<int> check_integer(const QString& text, int minimum, const QString& description,
                                 int maximum);
// Up to two decimals, trailing zeros dropped ("0.5", "50").
QString two_decimals(double value);

} // namespace morv
