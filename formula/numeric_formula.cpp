// Numeric formulas: names and calls are replaced by their numbers, building a plain
// arithmetic text, which the arithmetic evaluator then computes.

#include "arithmetic.h"
#include "evaluator.h"
#include "support/formula_text.h"

#include "objects/number_format.h"

namespace morv {

namespace {

bool is_digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool is_operator_or_parenthesis(QChar c) {
    return c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('+') ||
           c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/');
}

// The message for a name that the scope does not resolve to an operand.
QString not_a_numeric_variable(QStringView name) {
    return QStringLiteral("Il simbolo <") + name.toString() +
           QStringLiteral("> non è una variabile.") + crlf + crlf +
           QStringLiteral("Una formula numerica può essere composta da VARIABILI e FORMULE "
                          "numeriche, OPERATORI e NUMERI.");
}

} // namespace

// Walks the formula from the left, consuming one call, operator, number or name per turn and
// appending its numeric form to arithmetic. With A worth 5, "(A + 2) * 3" becomes "(5+2)*3". On
// failure result holds the message instead of a number.
bool formula_evaluator::evaluate_numeric(QStringView formula, QString& result,
                                         const formula_operand* owner, bool check_mode) {
    QString arithmetic;
    arithmetic.reserve(formula.size() + 32);
    // True at the start and after an operator or parenthesis; it lets two adjacent operands be
    // told apart from an operand that follows an operator.
    bool operand_expected = true;
    QStringView rest = formula;
    const auto fail = [&](const QString& message) {
        result = message;
        return false;
    };
    while (!rest.isEmpty()) {
        int type = ftype::number;
        // Calls are tried before anything else, so a function name is not looked up as a variable.
        // When the answer is failed, arithmetic is handed on as the error message.
        const call_answer answer = call_at_head(rest, arithmetic, type, check_mode);
        if (answer == call_answer::failed)
            return fail(arithmetic);
        if (answer == call_answer::done) {
            operand_expected = false;
            rest = trim_blanks(rest);
            continue;
        }
        const QChar c = rest[0];
        // Operators and parentheses are copied without judging their order; that is left to
        // compute_arithmetic.
        if (is_operator_or_parenthesis(c)) {
            arithmetic += c;
            rest = rest.mid(1);
            operand_expected = true;
            rest = trim_blanks(rest);
            continue;
        }
        // Catches input such as "2 3", which would otherwise be joined into "23" because blanks
        // are dropped.
        if (!operand_expected)
            return fail(QStringLiteral("Errore nella formula"));
        operand_expected = false;
        qsizetype end = 0;
        if (is_digit(c)) {
            while (end < rest.size() && (is_digit(rest[end]) || rest[end] == QLatin1Char('.')))
                ++end;
            arithmetic += rest.left(end);
            rest = trim_blanks(rest.mid(end));
            continue;
        }
        // A name runs up to a blank, an operator or a parenthesis, so it may hold digits and other
        // signs.
        while (end < rest.size() && !is_blank(rest[end]) && !is_operator_or_parenthesis(rest[end]))
            ++end;
        const QStringView name = rest.left(end);
        rest = trim_blanks(rest.mid(end));
        const auto operand = scope_.find_operand(name.toString());
        if (!operand)
            return fail(not_a_numeric_variable(name));
        if (operand->value_type() != ftype::number)
            return fail(QStringLiteral("La variabile <") + name.toString() +
                        QStringLiteral("> non è di tipo numerico e non può essere utilizzata in "
                                       "una formula numerica."));
        // An operand's real value is asked for only outside check mode; a check uses its example
        // value, or a random sample when there is none.
        if (!check_mode) {
            // An empty value counts as 0, and numeric_value is then not called.
            arithmetic += operand->value_text().isEmpty()
                              ? QStringLiteral("0")
                              : general_number_text(operand->numeric_value());
        } else if (const QString example = operand->example_value(); !example.isEmpty()) {
            double value = 0;
            if (!read_number(example, value))
                return fail(QStringLiteral("L'oggetto <") + operand->name() +
                            QStringLiteral("> ha un valore di esempio non numerico"));
            arithmetic += general_number_text(value);
        } else {
            arithmetic += random_sample();
        }
    }
    const auto value = compute_arithmetic(arithmetic);
    if (!value)
        return fail(QStringLiteral("Errore nel calcolo della formula.") + crlf + crlf + arithmetic);
    double number = *value;
    // Rounding belongs to the object that owns the formula; without an owner the value stays as
    // computed.
    if (owner)
        number = round_to_position(number, owner->rounding_position(), owner->rounding_mode());
    result = general_number_text(number);
    return true;
}

} // namespace morv
