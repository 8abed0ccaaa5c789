/*
 * Turns text typed into a dialog into a checked number. Parsing fails silently with nullopt, while
 * the checks built on it first show a message captioned with the field's description, so a caller
 * that gets nullopt can simply stop.
 */
#include "value_checks.h"

#include "misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <cmath>

namespace morv {

std::optional<double> read_typed_number(const QString& raw) {
    QString text = raw;
    while (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.front() == QLatin1Char('\t')))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
    // Cut after trimming, so leading blanks do not use up the 30 characters.
    text = text.left(30);
    // Both 1,5 and 1.5 are read as 1.5. A thousands separator is not accepted: 1.234,5 becomes
    // 1.234.5 and fails to parse.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok); // QString::toDouble is locale-independent
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString two_decimals(double value) {
    QString s = QString::number(value, 'f', 2);
    // 2.50 becomes 2.5 and 3.00 becomes 3. Testing for the point stops 100.00 at 100 instead of
    // eating its zeros.
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    // A tiny negative such as -0.001 is formatted as -0.00 and trimmed to -0.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

namespace {

// The typed number, or nullopt after "Valore non valido"; in_range adds the range check.
std::optional<double> typed_value(const QString& text, const QString& description) {
    const auto value = read_typed_number(text);
    if (!value)
        show_message(QStringLiteral("Valore non valido"), description, mb::icon_information);
    return value;
}

bool in_range(double value, const QString& description, double maximum, double minimum) {
    // Both limits are themselves allowed.
    if (value >= minimum && value <= maximum)
        return true;
    show_message(QStringLiteral("Il valore deve essere compreso tra ") + two_decimals(minimum) +
                     QStringLiteral(" e ") + two_decimals(maximum),
                 description, mb::icon_information);
    return false;
}

} // namespace

std::optional<double> check_real(const QString& text, const QString& description, double maximum,
                                 double minimum) {
    const auto value = typed_value(text, description);
    if (!value || !in_range(*value, description, maximum, minimum))
        return std::nullopt;
    return value;
}

std::optional<int> check_integer(const QString& text, int minimum, const QString& description, int maximum) {
    const auto value = typed_value(text, description);
    if (!value)
        return std::nullopt;
    // Judged by value, not by spelling: 12,0 passes as 12, while 12,5 is refused.
    if (*value != std::trunc(*value)) {
        show_message(QStringLiteral("Il valore non può avere cifre decimali"), description, mb::icon_information);
        return std::nullopt;
    }
    if (!in_range(*value, description, maximum, minimum))
        return std::nullopt;
    // The range check above used int limits, so this conversion cannot overflow.
    return int(misure_round(*value));
}

} // namespace morv
