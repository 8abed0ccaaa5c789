/*
 * Converts a time of day between its parts, a fraction of a day and text. An hour of -1 marks the
 * cleared state, and both conversions out of the class test valid() first. Reading clears the
 * object and assigns it only once a complete, valid result exists, so a failed read leaves no
 * half-read time behind.
 */
#include "time.h"

#include <algorithm>
#include <cmath>

namespace morv {

namespace {

constexpr double ms_per_day = 86400000.0;

QString two_digits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool is_digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool two_digit_field(const QString& text) {
    return text.size() == 2 && is_digit(text[0]) && is_digit(text[1]);
}

} // namespace

cl_time::cl_time(int h, int m, int s, int hs) : hours(h), minutes(m), seconds(s), hundredths(hs) {
}

bool cl_time::valid() const {
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
           seconds <= 59 && hundredths >= 0 && hundredths <= 99;
}

cl_time cl_time::from_date_time(double value) {
    if (!std::isfinite(value))
        return {};
    // The sign is dropped: -1.25 and 1.25 both give 0.25, which is 21600000 ms or 06:00.
    const double fraction = std::fabs(value - std::trunc(value));
    // Rounding can reach a full day: 0.999999999 gives 86400000 ms, which would be hour 24. The
    // cap turns it into 23:59:59.99.
    const qint64 ms = std::min<qint64>(std::llround(fraction * ms_per_day), qint64(ms_per_day) - 1);
    return cl_time(int(ms / 3600000), int(ms / 60000 % 60), int(ms / 1000 % 60),
                   int(ms % 1000 / 10));
}

double cl_time::to_day_fraction() const {
    if (!valid())
        return 0;
    const qint64 ms = ((qint64(hours) * 60 + minutes) * 60 + seconds) * 1000 + hundredths * 10;
    return ms / ms_per_day;
}

QString cl_time::write(unsigned flags) const {
    if (!valid())
        return {};
    if (flags == 0)
        flags = 17; // the classic default word, which writes hh:mm
    int h = hours;
    // Hours above 12 wrap, so 13 is written 01, while 12 stays 12 and midnight stays 00.
    if ((flags & time_flag::twelve_hour) && h > 12)
        h %= 12;
    QString text = two_digits(h) + QLatin1Char(':') + two_digits(minutes);
    if (flags & (time_flag::seconds | time_flag::hundredths))
        text += QLatin1Char(':') + two_digits(seconds);
    if (flags & time_flag::hundredths) {
        text += (flags & time_flag::dot_before_hundredths) ? QLatin1Char('.') : QLatin1Char(':');
        text += two_digits(hundredths);
    }
    return text;
}

bool cl_time::read(const QString& text) {
    clear();
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    t = t.trimmed();
    for (QChar c : t)
        if (!is_digit(c) && c != QLatin1Char(':'))
            return false;

    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    // The colon's index is the number of hour digits: "9:30" gives 1 and "09:30" gives 2. ":30"
    // gives 0 and a text without a colon -1, and both are refused.
    if (colon < 1 || colon > 2)
        return false;
    const QString rest = t.mid(colon + 1);
    const QString mm = rest.left(2);
    if (!two_digit_field(mm))
        return false;
    QString after = rest.mid(2);
    int ss = 0;
    if (!after.isEmpty()) {
        if (after[0] != QLatin1Char(':'))
            return false;
        after = after.mid(1);
        // A closing colon alone is accepted, so "10:30:" reads as 10:30:00, but "10:30:5" fails
        // because seconds need two digits.
        if (!after.isEmpty()) {
            if (!two_digit_field(after))
                return false;
            ss = after.toInt();
        }
    }
    const cl_time result(t.left(colon).toInt(), mm.toInt(), ss, 0);
    // A reader that says yes must give a time that exists: 25:00 or 10:75 do not read.
    if (!result.valid())
        return false;
    *this = result;
    return true;
}

} // namespace morv
