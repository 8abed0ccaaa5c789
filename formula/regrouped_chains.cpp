#include "regrouped_chains.h"

#include "support/formula_text.h"

#include <vector>

namespace morv {

namespace {

// What ends an operand: after it "+" and "-" are operators, not signs.
bool ends_operand(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') ||
           c == QLatin1Char(')') || c == QLatin1Char('"');
}

} // namespace

bool changes_with_left_grouping(QStringView formula) {
    // Per open parenthesis: whether the chain in progress at that depth has had a "/".
    std::vector<bool> divided{false};
    bool in_word = false;
    QChar previous;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        if (escaped_quote_at(formula, i)) {
            ++i;
            continue;
        }
        const QChar c = formula[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        if (in_word || is_blank(c))
            continue;
        if (c == QLatin1Char('(')) {
            divided.push_back(false);
        } else if (c == QLatin1Char(')')) {
            if (divided.size() > 1)
                divided.pop_back();
        } else if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
            if (divided.back())
                return true;
            divided.back() = c == QLatin1Char('/');
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !ends_operand(previous)) {
            // A sign: the chain goes on.
        } else if (!ends_operand(c)) {
            // "+", "-", a separator or a comparison ends the chain.
            divided.back() = false;
        }
        previous = c;
    }
    return false;
}

} // namespace morv
