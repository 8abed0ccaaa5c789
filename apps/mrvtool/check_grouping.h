#pragma once
// The check's warning for formulas whose value changed when chains of "*" and "/" came to
// group from the left.

#include <QString>
#include <QTextStream>

namespace morv {
class Tglobale;
}

namespace morv::tool {

// One line on out for every object of the report whose formula, print-if condition or
// ask-if condition holds a chain that now computes another value; the number of lines.
int warn_regrouped_formulas(Tglobale& g, const QString& path, QTextStream& out);

} // namespace morv::tool
