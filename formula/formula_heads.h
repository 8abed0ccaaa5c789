#pragma once
// Reading the head of a formula without evaluating it: where a call's name ends and its
// parameters, and the three parts of IF( ; ; ). Evaluation and type inference share them.

#include <QString>
#include <QStringView>

#include <vector>

namespace morv {

// The position of the "(" that follows a call's name at the head, or -1 when the head
// is not a name followed by "(".
qsizetype call_open_parenthesis(QStringView formula);

// Splits the parameters after the "(" of a call; the formula is left after the call's
// ")". Raises morv::Error on a verbatim parameter without its closing mark.
std::vector<QString> split_parameters(QStringView& formula);

// The parts of an IF at the head of a formula.
struct if_parts {
    QStringView expression;
    QStringView if_true;
    QStringView if_false;
    QStringView rest; // the formula after the IF's ")"
};
enum class if_split { not_an_if, done, unclosed, missing_semicolon };
if_split split_if(QStringView formula, if_parts& parts);

} // namespace morv
