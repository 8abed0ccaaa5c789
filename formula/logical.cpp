// Logical expressions (comparisons joined by "&&" and "||") and IF( ; ; ).

#include "evaluator.h"
#include "formula_heads.h"
#include "support/formula_text.h"

#include "objects/number_format.h"
#include "support/errors.h"

#include <cmath>

namespace morv {

namespace {

// Deeper parentheses than this around the left side of "&&" or "||" are refused
// instead of exhausting the stack.
constexpr int max_logical_depth = 100;

// In the order they are searched: "=" last, so that ">=" and "<=" are found whole.
constexpr std::array<const char16_t*, 7> comparison_operators{u"!=", u"<>", u">=", u"<=",
                                                              u"<",  u">",  u"="};

QString with_expression(const QString& message, QStringView expression) {
    return message + crlf + crlf + expression.toString();
}

QString if_syntax_help() {
    return QStringLiteral("sintassi IF:") + crlf + crlf +
           QStringLiteral("IF( espressione ; VALORE se vero ; VALORE se falso )");
}

// The message names the offending text, but comparison() replaces it with a general one when it
// catches the Error.
double comparable_number(const QString& text) {
    double value = 0;
    if (!read_number(text, value))
        throw Error(QStringLiteral("'%1' non è un numero valido").arg(text));
    return value;
}

} // namespace

// Entry point for a whole condition, starting at depth 0. It returns false when the expression
// cannot be evaluated, with the reason in message; value counts only when it returns true.
bool formula_evaluator::evaluate_logical(QStringView expression, bool check_mode, QString& message,
                                         bool& value) {
    return logical_term(expression, check_mode, message, value, 0);
}

// Splits at a top-level "&&" and looks for "||" only when there is none, so "&&" binds more
// loosely: a || b && c is taken as (a || b) && c. The left part is handled by recursion and the
// rest by the loop, until a single comparison remains.
bool formula_evaluator::logical_term(QStringView expression, bool check_mode, QString& message,
                                     bool& value, int depth) {
    // Only left parts add to the depth, so this limits nesting and not the length of a chain.
    if (depth > max_logical_depth) {
        message =
            with_expression(QStringLiteral("espressione logica troppo complessa"), expression);
        return false;
    }
    // "a && rest" and "a || rest" are walked as a chain rather than by recursion on the
    // right side, so long chains cost no stack.
    bool joined = false;
    // What follows a top-level connective is at top level too: once a connective is
    // absent from the text it is absent from every rest.
    bool ands_left = true;
    for (;;) {
        const QStringView stripped = strip_outer_parentheses(expression);
        // Removing parentheses can bring a hidden "&&" to the top level. In a || (b && c) the
        // first pass finds none, but the rest does contain one once stripped, so the search must
        // be switched on again.
        if (stripped.size() != expression.size())
            ands_left = true;
        expression = stripped;
        // Skipping a search known to fail saves scanning every rest of a long "||" chain to its
        // end again.
        const qsizetype and_at = ands_left ? find_top_level(expression, u"&&") : -1;
        ands_left = and_at >= 0;
        const qsizetype or_at = and_at < 0 ? find_top_level(expression, u"||") : -1;
        const qsizetype at = and_at >= 0 ? and_at : or_at;
        if (at < 0)
            break;
        bool left = false;
        if (!logical_term(trim_blanks(expression.left(at)), check_mode, message, left, depth + 1))
            return false;
        joined = true;
        const bool is_and = and_at >= 0;
        // Stops when the left side settles the result: false before "&&" or true before "||".
        // Otherwise the result is simply that of the rest, so left need not be kept. In check mode
        // the walk always goes on, so that errors in the right side are found too.
        if (!check_mode && left != is_and) {
            // false && ... is false, true || ... is true: the right side is not evaluated.
            value = left;
            return true;
        }
        // Both connectives are two characters long, hence the 2.
        expression = trim_blanks(expression.mid(at + 2));
    }
    if (!comparison(expression, check_mode, message, value))
        return false;
    // While checking, values are not real results, so a chain without errors counts as true.
    if (check_mode && joined)
        value = true;
    return true;
}

bool formula_evaluator::comparison(QStringView expression, bool check_mode, QString& message,
                                   bool& value) {
    qsizetype at = -1;
    QStringView op;
    // The order of the list decides, not the place in the text: with both "<" and "=" at top
    // level, the split is at "<" even if "=" comes first.
    for (const char16_t* candidate : comparison_operators) {
        at = find_top_level(expression, QStringView(candidate));
        if (at >= 0) {
            op = QStringView(candidate);
            break;
        }
    }
    if (at < 0) {
        message = with_expression(
            QStringLiteral("manca l'operatore di confronto nella espressione logica"), expression);
        return false;
    }
    QString left;
    // Starting from any leaves it to evaluate to report the type it finds, which the checks below
    // need.
    int left_type = ftype::any;
    if (!evaluate(expression.left(at).toString(), left, 0, left_type, check_mode)) {
        // After a failure left holds the evaluator's message and not a value, so it is built into
        // this one.
        message = QStringLiteral("errore nel primo termine dell'espressione logica:") + crlf +
                  crlf + left + crlf + crlf + expression.toString();
        return false;
    }
    QString right;
    int right_type = ftype::any;
    if (!evaluate(expression.mid(at + op.size()).toString(), right, 0, right_type, check_mode)) {
        message = QStringLiteral("errore nel secondo termine dell'espressione logica:") + crlf +
                  crlf + right + crlf + crlf + expression.toString();
        return false;
    }
    // Without a known type on both sides there is no way to choose between text and numeric
    // comparison.
    if (left_type == ftype::any || right_type == ftype::any) {
        message = with_expression(
            QStringLiteral("non riesco a capire il tipo dell'espressione logica"), expression);
        return false;
    }
    // Nothing is converted: a number compared with a text is an error, even if the text looks like
    // a number.
    if (left_type != right_type) {
        message = with_expression(
            QStringLiteral("gli argomenti dell'espressione logica non sono compatibili"),
            expression);
        return false;
    }
    // A side typed as number may still hold a text that cannot be read as one, for instance from a
    // function declared number that yields a text. compare then throws, and this becomes a failed
    // evaluation.
    try {
        value = compare(left, right, op, left_type);
    } catch (const Error&) {
        message = QStringLiteral("errore durante la valutazione dell'espressione logica");
        return false;
    }
    return true;
}

bool formula_evaluator::compare(const QString& left, const QString& right, QStringView op,
                                int type) {
    int order = 0;
    bool equal = false;
    if (type == ftype::text) {
        // Texts are compared without regard to case, so ROMA equals roma.
        order = left.compare(right, Qt::CaseInsensitive);
        equal = order == 0;
    } else if (type == ftype::number) {
        const double l = comparable_number(left);
        const double r = comparable_number(right);
        order = l < r ? -1 : l > r ? 1 : 0;
        // Tolerates the rounding of binary fractions, so 0.1 + 0.2 equals 0.3. The tolerance
        // serves only equality and inequality; the ordering operators use the exact order.
        equal = std::fabs(l - r) < 1e-8;
        if (op == u"!=" || op == u"<>")
            return std::fabs(l - r) > 1e-8;
    } else {
        throw Error(QStringLiteral("Tipo di confronto sconosciuto"));
    }
    if (op == u"=")
        return equal;
    // Reached for texts only, since numbers have already returned above.
    if (op == u"!=" || op == u"<>")
        return !equal;
    if (op == u"<=")
        return order <= 0;
    if (op == u">=")
        return order >= 0;
    if (op == u"<")
        return order < 0;
    if (op == u">")
        return order > 0;
    // None of the seven operators in comparison_operators gets here; it guards against one being
    // added to the list but not handled above.
    throw Error(QStringLiteral("Operatore di confronto sconosciuto: ") + op.toString());
}

// Answers none and leaves formula alone when the text is no IF. Otherwise formula is moved past
// the closing parenthesis, if there is one. On success the value is appended to result; on failure
// result is overwritten with the message.
call_answer formula_evaluator::evaluate_if(QStringView& formula, QString& result, int& type,
                                           bool check_mode) {
    if_parts parts;
    const if_split split = split_if(formula, parts);
    if (split == if_split::not_an_if)
        return call_answer::none;
    // Kept because formula moves on below, while the syntax messages quote the text from the IF
    // onwards.
    const QStringView remembered = formula;
    const auto syntax_error = [&](const QString& message) {
        result = remembered.toString() + crlf + crlf + message + crlf + crlf + if_syntax_help();
        return call_answer::failed;
    };
    // Must come before formula is advanced: without a closing parenthesis there is no rest to go
    // on with.
    if (split == if_split::unclosed)
        return syntax_error(QStringLiteral("IF: parentesi non chiusa"));
    formula = parts.rest;
    if (split == if_split::missing_semicolon)
        return syntax_error(QStringLiteral("IF: manca un punto e virgola"));
    const QStringView expression = parts.expression;
    const QStringView if_true = parts.if_true;
    const QStringView if_false = parts.if_false;

    QString message;
    bool truth = false;
    // Evaluated while checking as well, so that errors in the condition are reported, although
    // truth then plays no part.
    if (!evaluate_logical(expression, check_mode, message, truth))
        return syntax_error(message);

    // When printing, only the chosen branch is evaluated, so a MESSAGEBOX or ABORT in the other
    // one has no effect. The IF takes the type of that branch.
    if (!check_mode) {
        QString value;
        int value_type = ftype::any;
        if (!evaluate((truth ? if_true : if_false).toString(), value, 0, value_type, false)) {
            result = value;
            return call_answer::failed;
        }
        result += value;
        type = value_type;
        return call_answer::done;
    }
    // When checking, both branches are evaluated, since either may be chosen later. If both are
    // wrong, the message is that of the false branch, which comes first.
    QString false_value;
    int false_type = ftype::any;
    if (!evaluate(if_false.toString(), false_value, 0, false_type, true)) {
        result = false_value;
        return call_answer::failed;
    }
    QString true_value;
    int true_type = ftype::any;
    if (!evaluate(if_true.toString(), true_value, 0, true_type, true)) {
        result = true_value;
        return call_answer::failed;
    }
    // If the surrounding formula already has a type, both branches must match it. If not, it is
    // enough that they agree with each other, which the next test ensures.
    if ((type == ftype::number || type == ftype::text) && (false_type != type || true_type != type))
        return syntax_error(QStringLiteral(
            "IF: il risultato della formula è incompatibile con il tipo della formula"));
    if (false_type != true_type)
        return syntax_error(QStringLiteral("IF: i valori da restituire in funzione del valore del "
                                           "predicato devono essere dello stesso tipo"));
    // Both branches have the same type here, so either value can stand for the result of the
    // check.
    result += false_value;
    type = false_type;
    return call_answer::done;
}

} // namespace morv
