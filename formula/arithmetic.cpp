/*
 * Evaluates an arithmetic text by recursive descent. compute_arithmetic strips blanks at operators
 * and hands the text to a calculator, whose compute splits one parenthesis level into a list of
 * operands and a list of operators, calling itself through operand for an inner parenthesis.
 * reduce then turns both lists into one value, products and quotients first. A failure at any
 * depth comes back as an empty optional and ends the whole computation. The views passed around
 * point into the prepared string or into owned_, so both must outlive compute.
 */
#include "arithmetic.h"

#include "objects/objects_manager.h"
#include "support/interaction.h"

#include <QStringView>

#include <charconv>
#include <cmath>
#include <deque>
#include <vector>

namespace morv {

namespace {

enum class op { plus, minus, times, divided };

// compute also takes x, X and : as operators, but they are not listed here: "2 * 3" becomes "2*3",
// while "2 x 3" keeps its blanks and is refused.
bool is_operator_char(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') ||
           c == QLatin1Char('/');
}

// Blanks next to an operator carry no meaning.
QString without_blanks_at_operators(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ')) {
            const bool left = i > 0 && is_operator_char(text[i - 1]);
            const bool right = i + 1 < text.size() && is_operator_char(text[i + 1]);
            if (left || right)
                continue;
        }
        out += c;
    }
    return out;
}

bool is_digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The longest number at the head: sign, digits, "." or "," as point, exponent.
qsizetype number_length(QStringView s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    // Counts the digits on both sides of the point, so ".5" and "5." are numbers and "." alone is
    // not.
    qsizetype digits = 0;
    while (i < s.size() && is_digit(s[i]))
        ++i, ++digits;
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        ++i;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        // The exponent is taken only with a digit behind it: of "2e+" just "2" is read, and
        // compute then refuses the "e".
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The number's characters are plain ASCII, read without regard to the process locale.
std::optional<double> parse_number(QStringView digits) {
    // Large enough for any number, since compute_arithmetic lets at most 128 characters in and
    // merging signs only shortens the text.
    char buffer[arithmetic_max_length + 1];
    qsizetype n = 0;
    for (const QChar c : digits) {
        // std::from_chars accepts a leading minus but no leading plus. The plus of an exponent
        // comes later, when n is no longer 0, and is kept.
        if (c == QLatin1Char('+') && n == 0)
            continue;
        buffer[n++] = c == QLatin1Char(',') ? '.' : char(c.unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (error != std::errc() || end != buffer + n)
        return std::nullopt;
    return value;
}

class calculator {
public:
    std::optional<double> compute(QStringView text, int level) {
        if (level > arithmetic_max_depth) {
            if (!complained_) {
                complained_ = true;
                ui().message_box(
                    QStringLiteral("formula troppo complessa (ma quanto sei complicato?)"),
                    application_title(), mb::icon_error);
            }
            return std::nullopt;
        }
        std::vector<double> values;
        std::vector<op> ops;
        // A leading minus becomes a subtraction from 0, which also lets it stand before a
        // parenthesis: "-2*3" is 0 - 2*3 = -6 and "-(1+2)" is -3. The added 0 counts towards the
        // operand limit.
        if (text.startsWith(QLatin1Char('-'))) {
            text = text.mid(1);
            values.push_back(0);
            ops.push_back(op::minus);
        }
        while (!text.isEmpty()) {
            const auto value = operand(text, level);
            if (!value)
                return std::nullopt;
            values.push_back(*value);
            if (text.isEmpty())
                break;
            const QChar c = text[0];
            if (c == QLatin1Char('+'))
                ops.push_back(op::plus);
            else if (c == QLatin1Char('-'))
                ops.push_back(op::minus);
            else if (c == QLatin1Char('*') || c == QLatin1Char('x') || c == QLatin1Char('X'))
                ops.push_back(op::times);
            else if (c == QLatin1Char('/') || c == QLatin1Char(':'))
                ops.push_back(op::divided);
            else
                return std::nullopt;
            text = text.mid(1);
            if (values.size() > arithmetic_max_operands || ops.size() > arithmetic_max_operands)
                return std::nullopt;
        }
        // "3+" ends the loop with one value and one operator, and an empty parenthesis with no
        // value at all; both are refused here.
        if (values.empty() || values.size() != ops.size() + 1 ||
            values.size() > arithmetic_max_operands)
            return std::nullopt;
        return reduce(values, ops);
    }

private:
    std::optional<double> operand(QStringView& text, int level) {
        QString head; // only when signs are merged
        // The operator before the operand is already consumed: "3---2" arrives here as "--2",
        // becomes "+2" and gives 1.
        if (text.startsWith(u"--")) {
            head = QLatin1Char('+') + text.mid(2).toString();
        } else if (text.startsWith(u"-+")) {
            head = QLatin1Char('-') + text.mid(2).toString();
        }
        if (!head.isNull()) {
            // Merging signs shortens the text; continue on a copy that this level owns.
            owned_.push_back(head);
            text = owned_.back();
        }
        if (text.isEmpty())
            return std::nullopt;
        const QChar c = text[0];
        if (c == QLatin1Char('(')) {
            // For "(2+3)*4" close is 4: "2+3" is computed one level deeper and "*4" is left for
            // the caller.
            const qsizetype close = closing(text);
            if (close < 0)
                return std::nullopt;
            const auto inside = compute(text.mid(1, close - 1), level + 1);
            text = text.mid(close + 1);
            return inside;
        }
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || is_digit(c)) {
            const qsizetype n = number_length(text);
            if (n == 0)
                return std::nullopt;
            const auto value = parse_number(text.left(n));
            text = text.mid(n);
            return value;
        }
        return std::nullopt;
    }

    static qsizetype closing(QStringView text) {
        int depth = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')') && --depth == 0)
                return i;
        }
        return -1;
    }

    // Products and quotients group from the left, as arithmetic does: a / b / c is
    // (a / b) / c. The terms are then summed from the right, with the running sum
    // checked against the limit at every step.
    static std::optional<double> reduce(const std::vector<double>& values,
                                        const std::vector<op>& ops) {
        // A product or quotient changes the last term in place, so terms has one element more than
        // signs, and signs[i] belongs to terms[i + 1]. 2*3-8/4+1 gives the terms 6, 2, 1 with the
        // signs minus, plus; the sum then runs 1, -1, 5.
        std::vector<double> terms{values.front()};
        std::vector<op> signs;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const double v = values[i + 1];
            switch (ops[i]) {
            case op::plus:
            case op::minus:
                signs.push_back(ops[i]);
                terms.push_back(v);
                break;
            case op::times:
                terms.back() *= v;
                break;
            case op::divided:
                if (v == 0)
                    return std::nullopt;
                terms.back() /= v;
                break;
            }
        }
        double sum = 0;
        double term = terms.back();
        for (std::size_t i = signs.size(); i-- > 0;) {
            sum += signs[i] == op::plus ? term : -term;
            term = terms[i];
            // Negated on purpose of NaN: it fails the comparison and is refused just like a sum
            // that is too large.
            if (!(std::fabs(sum) < arithmetic_limit))
                return std::nullopt;
        }
        sum += term;
        if (!(std::fabs(sum) < arithmetic_limit))
            return std::nullopt;
        return sum;
    }

    // Adding to the end of a deque leaves its earlier strings in place, and outer levels may still
    // hold views into them.
    std::deque<QString> owned_;
    bool complained_ = false;
};

} // namespace

std::optional<double> compute_arithmetic(const QString& text) {
    // Blanks count towards the limit, as the length is taken before they are removed.
    if (text.size() > arithmetic_max_length)
        return std::nullopt;
    const QString prepared = without_blanks_at_operators(text);
    calculator calc;
    const auto value = calc.compute(prepared, 0);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace morv
