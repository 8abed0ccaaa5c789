#include "number_format.h"

#include <cmath>

namespace morv {

namespace {

double power_of_ten(int n) {
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Writes x with d decimals (halves away from zero) and reads it back.
double round_decimals(double x, int d) {
    const double p = power_of_ten(d);
    const double scaled = x * p;
    // Beyond 2^53 the value has no fraction left to round.
    if (std::fabs(scaled) >= 9.0e15)
        return x;
    return std::round(scaled) / p;
}

double sign(double x) {
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}

QChar thousands_separator(int format) {
    return format == number_format::dots_and_comma ? QLatin1Char('.') : QLatin1Char(',');
}

} // namespace

QChar decimal_separator(int format) {
    return format == number_format::comma || format == number_format::dots_and_comma
               ? QLatin1Char(',')
               : QLatin1Char('.');
}

// True when x written with d decimals (d may be negative: tens, hundreds...) is x itself.
bool on_grid(double x, int d) {
    const double scaled = d >= 0 ? x * power_of_ten(d) : x / power_of_ten(-d);
    return scaled == std::trunc(scaled);
}

double round_to_position(double x, int position, int mode) {
    const int d = -position;
    // Removes floating-point noise first, so that 2.4999999999999 counts as 2.5. The
    // nudge of the nearest mode would be a whole unit at 12 decimals: it is left out here.
    if (d < 12)
        x = round_decimals(x, 12);
    // A value already at the position stays: adding almost a half where doubles are
    // coarse (1e15, or 1000 at 7 decimals) would push it one unit.
    if (on_grid(x, d))
        return x;
    if (d <= 0) {
        for (int i = 0; i < -d; ++i)
            x /= 10;
        if (mode == rounding::up)
            x += 0.499999;
        else if (mode == rounding::down)
            x -= 0.499999;
        x = std::round(x);
        for (int i = 0; i < -d; ++i)
            x *= 10;
        return x;
    }
    const double u = 0.499999 / power_of_ten(d);
    if (mode == rounding::up)
        x += u;
    else if (mode == rounding::down)
        x -= u;
    else if (d < 12)
        x += sign(x) * 1e-12;
    return round_decimals(x, d);
}

QString format_number(double x, int format, int min_integer_digits, int decimals,
                      int fixed_decimals) {
    const QString failed = QStringLiteral("*** ERRORE ***");
    if (!std::isfinite(x) || format < 0 || format > 3 || decimals < 0 || fixed_decimals < 0)
        return failed;
    const bool negative = x < 0;
    const double ax = std::fabs(x);
    const int n = std::max(decimals, fixed_decimals);
    if (n > 30)
        return failed;
    QString text = QString::number(round_decimals(ax, std::min(n, 15)), 'f', n);
    const QChar separator = decimal_separator(format);
    int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        text[point] = separator;
        while (text.size() - point - 1 > fixed_decimals && text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(1);
    } else if (fixed_decimals > 0) {
        text += separator + QString(fixed_decimals, QLatin1Char('0'));
    }
    point = text.indexOf(separator);
    QString integer = point >= 0 ? text.left(point) : text;
    const QString fraction = point >= 0 ? text.mid(point) : QString();
    if (format == number_format::dots_and_comma || format == number_format::commas_and_point) {
        QString grouped;
        const QChar thousands = thousands_separator(format);
        for (int i = 0; i < integer.size(); ++i) {
            if (i > 0 && (integer.size() - i) % 3 == 0)
                grouped += thousands;
            grouped += integer[i];
        }
        integer = grouped;
    } else if (min_integer_digits > 0 && integer.size() < min_integer_digits) {
        integer = QString(min_integer_digits - integer.size(), QLatin1Char('0')) + integer;
    }
    text = integer + fraction;
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString general_number_text(double x) {
    if (!std::isfinite(x))
        return QStringLiteral("0");
    if (x == std::trunc(x) && std::fabs(x) < 1e18)
        return QString::number(static_cast<long long>(x));
    QString text = QString::number(x, 'f', 7);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool read_number(const QString& text, double& value) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace morv
