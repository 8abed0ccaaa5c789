// Functions on numbers: formatting, rounding, words, durations, integer arithmetic.

#include "conversions.h"
#include "function_library.h"
#include "num2str.h"

#include "objects/number_format.h"
#include "support/errors.h"

#include <cmath>
#include <limits>

namespace morv::functions {

namespace {

// Widths and digit counts beyond this are refused rather than filling memory.
constexpr std::int64_t max_width = 1024;

// The fixed legal rate. L2E divides by it and E2L multiplies by it, so the two must keep sharing
// this constant.
constexpr double lira_per_euro = 1936.27;

// Digits of |n| with "." every three from the right.
QString dotted(std::uint64_t n) {
    const QString digits = QString::number(n);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits still to come are a multiple of three: 1234567 has 6 left
        // at i = 1 and 3 left at i = 4, giving 1.234.567. The test i > 0 keeps 123456 from
        // starting with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

std::uint64_t magnitude(std::int64_t n) {
    // Negates in unsigned arithmetic, because the smallest 64-bit integer has no positive signed
    // counterpart and negating it as signed would overflow.
    return n < 0 ? 0u - std::uint64_t(n) : std::uint64_t(n);
}

// Limits only the upper side. Negative values pass, and the callers raise them to 0 themselves.
std::int64_t width_of(const QString& text) {
    const std::int64_t n = integer_of(text);
    if (n > max_width)
        throw Error(
            QStringLiteral("Il valore %1 è eccessivo (al massimo %2)").arg(n).arg(max_width));
    return n;
}

QString time_quantity_failure(const QString& text) {
    return QStringLiteral("Qtà temporale errata o extra limina (") + text + QLatin1Char(')');
}

// Throws function_failure, not Error, so an unreadable duration fails the call with its own
// message instead of counting as an error of the print.
double time_quantity(const QString& text) {
    double value = 0;
    if (!read_number(text, value))
        throw function_failure(time_quantity_failure(text));
    return value;
}

} // namespace

QString puntato(const function_arguments& a) {
    const std::int64_t n = tolerant_integer(number_of(a.p[0]));
    // The sign is put on separately because dotted() takes an unsigned value: -1234567 becomes "-"
    // plus "1.234.567".
    return (n < 0 ? QStringLiteral("-") : QString()) + dotted(magnitude(n));
}

// Pads with zeros to a total width in which the minus sign counts: 5 in width 3 gives 005, -5
// gives -05. A number longer than the width is not cut, so 1234 in width 2 stays 1234.
QString zeri(const function_arguments& a) {
    const std::int64_t n = integer_of(a.p[0]);
    const std::int64_t digits = width_of(a.p[1]);
    const QString plain = QString::number(magnitude(n));
    if (n < 0)
        return QLatin1Char('-') +
               plain.rightJustified(qsizetype(std::max<std::int64_t>(digits - 1, 0)),
                                    QLatin1Char('0'));
    return plain.rightJustified(qsizetype(std::max<std::int64_t>(digits, 0)), QLatin1Char('0'));
}

QString numero(const function_arguments& a) {
    double value = 0;
    if (!read_number(a.p[0], value))
        throw Error(QStringLiteral("Il valore <") + a.p[0] +
                    QStringLiteral("> passato alla funzione NUMERO non è un numero"));
    return general_number_text(value);
}

QString string(const function_arguments& a) {
    // The parameter has already been evaluated to a text, so changing the type from number to text
    // needs no conversion here.
    return a.p[0];
}

QString formatta_numero(const function_arguments& a) {
    const double value = number_of(a.p[0]);
    const std::int64_t field = width_of(a.p[1]);
    // Between 31 and 1024 decimals are quietly reduced to 30, while more than 1024 is refused by
    // width_of first. A negative count becomes 0.
    const std::int64_t decimals = std::clamp<std::int64_t>(width_of(a.p[2]), 0, 30);
    const QString text = QString::number(value, 'f', int(decimals));
    // The field width includes sign and decimal point: 3.14159 in a field of 8 with 2 decimals is
    // four spaces and 3.14. A longer text is kept whole.
    return text.rightJustified(qsizetype(std::max<std::int64_t>(field, 0)), QLatin1Char(' '));
}

QString l2e(const function_arguments& a) {
    // The position is a power of ten, so -6 keeps six decimals; E2L below keeps four.
    return general_number_text(
        round_to_position(number_of(a.p[0]) / lira_per_euro, -6, rounding::nearest));
}

QString e2l(const function_arguments& a) {
    return general_number_text(
        round_to_position(number_of(a.p[0]) * lira_per_euro, -4, rounding::nearest));
}

QString num2str(const function_arguments& a) {
    return number_in_words(nearest_integer(number_of(a.p[0])));
}

// Writes the whole part in words and the decimals as digits after a slash, so 12.5 with two
// decimals ends in /50. A parameter that cannot be read and one out of range give the same
// message.
QString num2strd(const function_arguments& a) {
    double value = 0;
    std::int64_t decimals = 0;
    try {
        value = number_of(a.p[0]);
        decimals = integer_of(a.p[1]);
    } catch (const Error&) {
        throw Error(QStringLiteral("errore di conversione"));
    }
    // Without decimals the value is rounded to an integer and no slash part is written.
    if (decimals == 0)
        return number_in_words(nearest_integer(value));
    // The negated comparison also catches a NaN, for which "<" is false. The limit keeps the cast
    // of the whole part within 64 bits.
    if (decimals < 0 || decimals > 12 || !(std::fabs(value) < 9.2e18))
        throw Error(QStringLiteral("errore di conversione"));
    double whole = std::trunc(value);
    const double scale = std::pow(10.0, double(decimals));
    // The fraction is taken without its sign: -3.25 with two decimals gives whole -3 and fraction
    // 25.
    double fraction = std::round(std::fabs(value - whole) * scale);
    // 1.999 with two decimals is 2/00, not 1/100.
    if (fraction >= scale) {
        fraction = 0;
        // The carry moves away from zero, so -1.999 becomes -2 and not 0.
        whole += value < 0 ? -1 : 1;
    }
    QString words = number_in_words(std::int64_t(whole));
    // The sign of -0.5 lives in its fraction only.
    if (value < 0 && whole == 0)
        words.prepend(QLatin1Char('-'));
    // Padding keeps the place of leading zeros: 1.05 with two decimals ends in /05, not /5.
    return words + QLatin1Char('/') +
           QString::number(std::int64_t(fraction))
               .rightJustified(qsizetype(decimals), QLatin1Char('0'));
}

// Below an hour only minutes are written, otherwise hours and two-digit minutes: 59 gives 59', 125
// gives 2h 05'. The split works on the magnitude, so -125 gives the same text with a minus in
// front.
QString min_2_hours(const function_arguments& a) {
    const std::int64_t minutes = tolerant_integer(time_quantity(a.p[0]));
    const std::uint64_t m = magnitude(minutes);
    QString text;
    if (m < 60)
        text = QString::number(m) + QLatin1Char('\'');
    else
        text = QString::number(m / 60) + QStringLiteral("h ") +
               QString::number(m % 60).rightJustified(2, QLatin1Char('0')) + QLatin1Char('\'');
    return minutes < 0 ? QLatin1Char('-') + text : text;
}

QString min_2_days(const function_arguments& a) {
    const double minutes = time_quantity(a.p[0]);
    const double hours_per_day = number_of(a.p[1]);
    // Zero hours per day answers 0 instead of dividing by zero. Otherwise 960 minutes at 8 hours
    // per day are 2 days.
    if (hours_per_day == 0)
        return QStringLiteral("0");
    return general_number_text(minutes / 60 / hours_per_day);
}

// Precision falls as the duration grows: two decimals under 10 seconds, one under 119, none from
// there on, and from 7199 seconds only hours and minutes.
QString secondi_2_string(const function_arguments& a) {
    const double value = number_of(a.p[0]);
    // Keeps out NaN and values whose hours or minutes could not be cast to an integer below.
    if (!(std::fabs(value) < 9.2e18))
        throw Error(QStringLiteral("Il valore %1 è fuori dai limiti").arg(a.p[0]));
    double s = std::fabs(value);
    int decimals = s < 10 ? 2 : s < 119 ? 1 : 0;
    const bool show_seconds = s < 7199;
    if (!show_seconds)
        s = round_to_position(s / 60, 0, rounding::nearest) * 60;
    // Rounding comes before the split so that it can carry: 59.97 becomes 60.0 and is written 1'
    // 00", not as 60 seconds.
    s = round_to_position(s, -decimals, rounding::nearest);
    if (s - std::floor(s) < 0.01)
        decimals = 0;
    QString text;
    if (s >= 3600) {
        const double hours = std::floor(s / 3600);
        text += dotted(std::uint64_t(hours)) + QStringLiteral("h ");
        s -= hours * 3600;
    }
    if (s >= 60) {
        const double minutes = std::floor(s / 60);
        text += dotted(std::uint64_t(minutes)) + QStringLiteral("' ");
        s -= minutes * 60;
    }
    if (show_seconds) {
        // Seconds after a larger unit take two places: 125.4 is rounded to 125 and written 2' 05".
        if (!text.isEmpty() && s < 10)
            text += QLatin1Char('0');
        text += QString::number(s, 'f', decimals) + QLatin1Char('"');
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

// The remainder takes the sign of the dividend, as % does in C++: -7 by 3 gives -1. A zero divisor
// gives 0, not an error.
QString mod(const function_arguments& a) {
    const std::int64_t n = integer_of(a.p[0]);
    const std::int64_t d = integer_of(a.p[1]);
    // -1 divides everything; the remainder of the smallest integer by it would overflow.
    if (d == 0 || d == -1)
        return QStringLiteral("0");
    return QString::number(n % d);
}

QString round(const function_arguments& a) {
    const double value = number_of(a.p[0]);
    // Beyond these powers of ten a double has nothing left to round, or rounds to 0.
    const std::int64_t position = std::clamp<std::int64_t>(integer_of(a.p[1]), -30, 400);
    // Passes the clamped power of ten on as it is, without changing its sign.
    return general_number_text(round_to_position(value, int(position), rounding::nearest));
}

QString bit_and(const function_arguments& a) {
    // Works on the bits of both 64-bit integers: 12 and 10 give 8 here, 14 with OR and 6 with XOR.
    return QString::number(integer_of(a.p[0]) & integer_of(a.p[1]));
}

QString bit_or(const function_arguments& a) {
    return QString::number(integer_of(a.p[0]) | integer_of(a.p[1]));
}

QString bit_xor(const function_arguments& a) {
    return QString::number(integer_of(a.p[0]) ^ integer_of(a.p[1]));
}

QString abs(const function_arguments& a) {
    // Stays in floating point, so -2.5 gives 2.5 and the fraction is kept.
    return general_float_text(std::fabs(number_of(a.p[0])));
}

} // namespace morv::functions
