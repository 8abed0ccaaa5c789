#pragma once
// The small codes every part of the formula engine shares.

#include "objects/formula_port.h"

#include <QString>

namespace morv {

// Formula types (0 number, 1 text, 3 infer or "any"), as the objects name them.
namespace ftype = formula_type;

// The answer of a step that looks for a call (a function, a stored procedure or IF) at
// the head of a formula.
enum class call_answer { none = 2, done = 6, failed = 7 };

// The line break of every message and of ACAPO().
inline const QString crlf = QStringLiteral("\r\n");

} // namespace morv
