#pragma once
// The arithmetic evaluator: computes a plain arithmetic text of numbers, "+", "-", "*"
// ("x", "X"), "/" (":") and parentheses. "*" and "/" bind tighter than "+" and "-";
// a chain of multiplications and divisions groups from the right (a / b / c is
// a / (b / c)), as reports written for this engine expect.

#include <QString>

#include <optional>

namespace morv {

inline constexpr int arithmetic_max_length = 128;
inline constexpr int arithmetic_max_depth = 12;
inline constexpr int arithmetic_max_operands = 30;
inline constexpr double arithmetic_limit = 1e13;

// The value, or nothing when the text cannot be computed: a malformed text, a division
// by zero, more than 30 operands or operators in one parenthesis level, a sum reaching
// 10^13, or a text longer than 128 characters. Parentheses nested more than 12 deep also
// show "formula troppo complessa (ma quanto sei complicato?)".
std::optional<double> compute_arithmetic(const QString& text);

} // namespace morv
