/*
 * Cuts the head of a formula into a call's name, its parameters or the three parts of an IF,
 * without evaluating anything. Callers find the "(" first, then pass the text after it to the
 * parameter splitter, which moves their view past the call. The IF parts are views into the
 * caller's text and must not outlive it; parameters are copied.
 */
#include "formula_heads.h"

#include "support/errors.h"
#include "support/formula_text.h"

namespace morv {

namespace {

// Characters that cannot be part of a function or procedure name: meeting one before
// "(" means there is no call at the head, without scanning the rest of a long formula.
bool ends_name(QChar c) {
    switch (c.unicode()) {
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'"':
    case u')':
    case u',':
    case u';':
    case u'<':
    case u'>':
    case u'=':
    case u'!':
    case u'&':
    case u'|':
    case u' ':
    case u'\t':
        return true;
    default:
        return false;
    }
}

} // namespace

qsizetype call_open_parenthesis(QStringView formula) {
    // LEN(A) gives 3, while A+LEN(B) stops at "+" and gives -1.
    for (qsizetype open = 0; open < formula.size(); ++open) {
        if (formula[open] == QLatin1Char('('))
            return open;
        if (ends_name(formula[open]))
            return -1;
    }
    return -1;
}

std::vector<QString> split_parameters(QStringView& formula) {
    static const QString verbatim = QStringLiteral("\\#");
    std::vector<QString> parameters;
    for (;;) {
        formula = trim_blanks(formula);
        // Text that ends without ")" is accepted, and the parameters read so far are returned.
        if (formula.isEmpty())
            break;
        if (formula.startsWith(QLatin1Char(')'))) {
            formula = formula.mid(1);
            break;
        }
        if (formula.startsWith(verbatim)) {
            // Between two marks commas and parentheses have no meaning: \#a,b\#,C) gives a,b and
            // leaves C). Starting at 2 keeps the opening mark from matching itself.
            const qsizetype close = formula.indexOf(verbatim, 2);
            if (close < 0)
                throw Error(QStringLiteral("Errore nel formato del parametro"));
            parameters.push_back(formula.mid(2, close - 2).toString());
            formula = trim_blanks(formula.mid(close + 2));
            // The separator after a verbatim parameter belongs to it.
            if (formula.startsWith(QLatin1Char(',')))
                formula = formula.mid(1);
            continue;
        }
        const qsizetype end = parameter_end(formula);
        if (end < 0) {
            parameters.push_back(formula.toString());
            formula = QStringView();
            break;
        }
        parameters.push_back(formula.left(end).toString());
        // A comma is consumed, but any other end character stays, so a ")" is met by the next
        // round, which closes the call. Thus A,B)+C gives A and B and leaves +C.
        formula = formula.mid(formula[end] == QLatin1Char(',') ? end + 1 : end);
    }
    return parameters;
}

if_split split_if(QStringView formula, if_parts& parts) {
    // The "(" must follow IF directly; a blank between them makes it not an IF.
    if (!formula.startsWith(u"IF(", Qt::CaseInsensitive))
        return if_split::not_an_if;
    const QStringView after = formula.mid(3);
    const qsizetype close = find_top_level(after, u')');
    if (close < 0)
        return if_split::unclosed;
    const QStringView inside = after.left(close);
    parts.rest = after.mid(close + 1);
    const qsizetype first = find_top_level(inside, u';');
    // second counts from just after the first semicolon, hence the added offsets below. For
    // A>1;B;C first is 3 and second is 1, so if_true is one character at 4 and if_false starts at
    // 6.
    const qsizetype second = first < 0 ? -1 : find_top_level(inside.mid(first + 1), u';');
    if (second < 0)
        return if_split::missing_semicolon;
    parts.expression = inside.left(first);
    parts.if_true = inside.mid(first + 1, second);
    parts.if_false = inside.mid(first + 1 + second + 1);
    return if_split::done;
}

} // namespace morv
