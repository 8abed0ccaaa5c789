/*
 * Converts texts and floating-point values to numbers, and a double back to text. The conversions
 * to a number throw Error when there is no valid result instead of returning a substitute.
 * general_float_text also handles NaN and infinities, which nearest_integer needs for its own
 * error message.
 */
#include "conversions.h"

#include "objects/number_format.h"
#include "support/errors.h"

#include <cmath>
#include <limits>

namespace morv {

double number_of(const QString& text) {
    double value = 0;
    if (!read_number(text, value))
        throw Error(QStringLiteral("'%1' non è un numero valido").arg(text));
    return value;
}

std::int64_t integer_of(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    // Also reached for an empty text, a fraction such as "1.5" and a value beyond 64 bits; the
    // message quotes the text untrimmed.
    if (!ok)
        throw Error(QStringLiteral("'%1' non è un numero intero valido").arg(text));
    return value;
}

std::int64_t nearest_integer(double x) {
    // The bound lies just under 2^63, about 9.223e18, so the cast below cannot overflow.
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
        throw Error(QStringLiteral("Il valore %1 è fuori dai limiti di un numero intero")
                        .arg(general_float_text(x)));
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(x));
}

std::int64_t tolerant_integer(double x) {
    // A fraction this close to one half grows by a fifth of itself, away from zero, so
    // that 2.49996 and 2.5 both give 3.
    const double fraction = x - std::trunc(x);
    // 2.49996 becomes about 2.59995 and rounds to 3; -2.5 becomes -2.6 and rounds to -3.
    if (std::fabs(std::fabs(fraction) - 0.5) < 1e-4)
        x += fraction / 5;
    return nearest_integer(x);
}

QString general_float_text(double x) {
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (x == 0)
        return QStringLiteral("0");
    // Fifteen significant digits decide both the digits and the exponent.
    QString digits = QString::number(x, 'e', 14);
    const qsizetype e = digits.indexOf(QLatin1Char('e'));
    const int exponent = digits.mid(e + 1).toInt();
    // 1e15 is written "1E15", while 0.00001, with exponent -5, still gets the plain form.
    if (exponent >= 15 || exponent < -5) {
        QString mantissa = digits.left(e);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        return mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    // The decimals complete the fifteen digits: 1234.5 has exponent 3, gets 11 decimals and is
    // trimmed back to "1234.5".
    QString text = QString::number(x, 'f', std::max(0, 14 - exponent));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace morv
