#pragma once
// Chains of "*" and "/" group from the left. Formulas written when they grouped from the
// right compute another value when a "/" is followed by "*" or "/" in the same chain
// (a / b / c, a / b * c); a chain such as a * b / c gives the same value either way.

#include <QStringView>

namespace morv {

// True when some chain of the formula (at any parenthesis depth, in function parameters
// and in the parts of IF too) has a "/" followed by "*" or "/".
bool changes_with_left_grouping(QStringView formula);

} // namespace morv
