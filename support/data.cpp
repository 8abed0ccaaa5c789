/*
 * Converts dates between typed text, calendar fields and the day-count double. Text goes through
 * cl_data::read, which tries packed digits and then the slash form; both end in the checked
 * constructor and valid(), so the range rules live in one place. QDate does the calendar
 * arithmetic, counted from zero_date(). The free functions add the time of day, whose fraction is
 * a distance from midnight on both sides of the zero date.
 */
#include "data.h"

#include "time.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace morv {

namespace {

constexpr double ms_per_day = 86400000.0;
// Far enough for year 9999 either side of the zero date; beyond it a value is nonsense.
constexpr double max_days = 3.0e6;

QString two_digits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
QString four_digits(int value) {
    return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

QString write_dmy(int day, int month, int year, QChar separator, bool four_digit_year) {
    return two_digits(day) + separator + two_digits(month) + separator +
           (four_digit_year ? four_digits(year) : two_digits(year % 100));
}

// Only blanks and tabs count, as in the input masks of the dialogs.
QString trim_blanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool all_digits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A year typed with one or two digits: above 50 it is in the 1900s, otherwise in the 2000s.
int expand_short_year(int year) {
    // The pivot is fixed, not relative to today: 51 gives 1951, 50 gives 2050.
    return year > 50 ? 1900 + year : 2000 + year;
}

// The day-month-year conversion: "d/m" (this year), "d/m/y" with a year of 1 to 4 digits,
// blanks allowed around the numbers.
bool convert_dmy(const QString& text, cl_data& out) {
    // Up to four digits are let through for day and month too; the constructor and valid() turn
    // down the impossible ones. Anchoring at both ends keeps trailing text, such as a time, from
    // being accepted.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,4}) */ *([0-9]{1,4})(?: */ *([0-9]{1,4}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    int year = QDate::currentDate().year();
    // Only the number of typed digits decides the expansion: "24" becomes 2024, but "0024" stays
    // year 24 and is then refused by valid(). Without a third group the current year stands.
    if (m.lastCapturedIndex() >= 3 && !m.captured(3).isEmpty()) {
        const QString y = m.captured(3);
        year = y.toInt();
        if (y.size() <= 2)
            year = expand_short_year(year);
    }
    const cl_data date(m.captured(1).toInt(), m.captured(2).toInt(), year);
    if (!date.valid())
        return false;
    out = date;
    return true;
}

} // namespace

QDate zero_date() {
    return QDate(zero_date_year, zero_date_month, zero_date_day);
}

QString month_name(int month) {
    static const std::array<const char*, 12> names{"gennaio",   "febbraio", "marzo",    "aprile",
                                                   "maggio",    "giugno",   "luglio",   "agosto",
                                                   "settembre", "ottobre",  "novembre", "dicembre"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names[std::size_t(month - 1)]);
}

cl_data::cl_data(int d, int m, int y) {
    // Out-of-range parts make an invalid date rather than wrapping into a valid one.
    const bool fits = d >= 0 && d <= 255 && m >= 0 && m <= 255 && y >= 0 && y <= 65535;
    day = fits ? std::uint8_t(d) : 0;
    month = fits ? std::uint8_t(m) : 0;
    year = fits ? std::uint16_t(y) : 0;
}

bool cl_data::valid() const {
    if (day < 1 || month < 1 || month > 12 || year < 100 || year > 9999)
        return false;
    // The zero date stands for "no date", so it is refused although the calendar has it.
    if (day == zero_date_day && month == zero_date_month && year == zero_date_year)
        return false;
    // Asking for the length of the month covers leap years: 29/2/2024 passes, 29/2/2023 does not.
    // The month was checked above, so the QDate can be built.
    return day <= QDate(year, month, 1).daysInMonth();
}

// Truncation goes towards zero, which fits negative values because their fraction is time after
// midnight: -1.25 is 29/12/1899 at 06:00 and gives the 29th. Values between -1 and 1 land on the
// zero date, so the result is not valid().
cl_data cl_data::from_date_time(double value) {
    if (!std::isfinite(value) || std::fabs(value) > max_days)
        return {};
    return from_qdate(zero_date().addDays(qint64(std::trunc(value))));
}

double cl_data::to_date_time() const {
    if (!valid())
        return 0;
    return double(zero_date().daysTo(to_qdate()));
}

cl_data cl_data::from_qdate(const QDate& date) {
    if (!date.isValid())
        return {};
    return cl_data(date.day(), date.month(), date.year());
}

QDate cl_data::to_qdate() const {
    return valid() ? QDate(year, month, day) : QDate();
}

QString cl_data::write(QChar separator) const {
    return valid() ? write_dmy(day, month, year, separator, true) : QString();
}

QString cl_data::write_short(QChar separator) const {
    return valid() ? write_dmy(day, month, year, separator, false) : QString();
}

QString cl_data::write_words() const {
    if (!valid())
        return {};
    return QString::number(day) + QLatin1Char(' ') + month_name(month) + QLatin1Char(' ') +
           QString::number(year);
}

QString cl_data::write_for_log() const {
    if (!valid())
        return QStringLiteral("NULL");
    return four_digits(year) + QLatin1Char('-') + two_digits(month) + QLatin1Char('-') +
           two_digits(day);
}

// Clearing first means that every failing return leaves an invalid date, whatever the object held
// before.
bool cl_data::read(const QString& text) {
    clear();
    const QString t = trim_blanks(text);
    // "/  /" is what an empty "  /  /    " date mask leaves.
    if (t.isEmpty() || t == QStringLiteral("/  /") || t.size() > 20)
        return false;

    // Packed digits, day first: "050324" and "05032024" both give 5/3/2024. Digits that form no
    // date go on to convert_dmy, which fails them for want of a "/".
    if ((t.size() == 6 || t.size() == 8) && all_digits(t)) {
        int y = t.mid(4).toInt();
        if (t.size() == 6)
            y = expand_short_year(y);
        const cl_data packed(t.mid(0, 2).toInt(), t.mid(2, 2).toInt(), y);
        if (packed.valid()) {
            *this = packed;
            return true;
        }
    }
    cl_data converted;
    if (!convert_dmy(t, converted))
        return false;
    *this = converted;
    return true;
}

double datetime_to_double(const QDateTime& value) {
    if (!value.isValid())
        return 0;
    const double days = double(zero_date().daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / ms_per_day;
    // Before the zero date the day count is negative and the fraction still adds time.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime double_to_datetime(double value) {
    if (!std::isfinite(value) || std::fabs(value) > max_days)
        return {};
    const double days = std::trunc(value);
    // The absolute value undoes the sign convention of datetime_to_double: -1.25 leaves 0.25, that
    // is 21600000 ms or 06:00.
    qint64 ms = std::llround(std::fabs(value - days) * ms_per_day);
    // Rounding a fraction just below 1 can reach 86400000 ms, which is no time of day; it is held
    // at 23:59:59.999 instead of moving to the next day.
    ms = std::min<qint64>(ms, qint64(ms_per_day) - 1);
    return QDateTime(zero_date().addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double now_date_time() {
    return datetime_to_double(QDateTime::currentDateTime());
}

QString write_datetime(double value, bool four_digit_year) {
    // Only exactly 0 means "no date"; 0.25 is a time on the zero date and is written out.
    if (value == 0)
        return {};
    const QDateTime dt = double_to_datetime(value);
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const cl_time t = cl_time::from_date_time(value);
    // Written from the calendar fields, so that a time on the zero date still shows its date.
    return write_dmy(d.day(), d.month(), d.year(), QLatin1Char('/'), four_digit_year) +
           QLatin1Char(' ') + t.write(time_flag::error_log);
}

std::optional<double> read_datetime(const QString& text) {
    const QString t = trim_blanks(text);
    // cl_data::read refuses the zero date, so this exact text needs its own case.
    if (t == QStringLiteral("30/12/1899 00:00"))
        return 0.0;
    // The cut is at the first blank, so "5/3/2024 14:30" gives 45356, midnight of that day. A date
    // with blanks around its slashes, which cl_data::read would take, is cut to "5" and fails
    // here.
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    cl_data date;
    if (!date.read(blank < 0 ? t : t.left(blank)))
        return std::nullopt;
    return date.to_date_time();
}

QString log_timestamp(const QDateTime& when, bool with_seconds) {
    const QTime t = when.time();
    // cl_time takes hundredths as its fourth part, hence the division: 987 ms become 98.
    const cl_time time(t.hour(), t.minute(), t.second(), t.msec() / 10);
    return cl_data::from_qdate(when.date()).write_for_log() + QLatin1Char(' ') +
           time.write(with_seconds ? time_flag::debug_log : time_flag::error_log);
}

} // namespace morv
