#pragma once
// Calendar dates (`cl_data`) and the date-time value of the whole system: a double that
// counts days from 30/12/1899, the fraction being the time of day, as the classic
// date-time type does. 0 (the zero date) stands for "no date". Nothing here depends on
// the process locale: texts are day first with "/" and Italian month names.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace morv {

// 30/12/1899, day 0 of the date-time value.
inline constexpr int zero_date_year = 1899;
inline constexpr int zero_date_month = 12;
inline constexpr int zero_date_day = 30;
QDate zero_date();

// "gennaio" .. "dicembre" for 1..12; empty outside.
QString month_name(int month);

class cl_data {
public:
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;

    cl_data() = default;
    cl_data(int day, int month, int year);

    void clear() { day = 0; }
    // Day >= 1, month 1..12, year 100..9999, not the zero date, day within the month.
    bool valid() const;

    // The date part of a date-time value (fractions are dropped towards the zero date).
    static cl_data from_date_time(double value);
    // The date-time value at midnight; 0 when invalid.
    double to_date_time() const;

    static cl_data from_qdate(const QDate& date);
    // An invalid QDate when this date is invalid.
    QDate to_qdate() const;

    // dd/mm/yyyy (with the separator given); empty when invalid.
    QString write(QChar separator = QLatin1Char('/')) const;
    // dd/mm/yy (year mod 100); empty when invalid.
    QString write_short(QChar separator = QLatin1Char('/')) const;
    // "5 marzo 2024"; empty when invalid.
    QString write_words() const;
    // yyyy-mm-dd, or NULL when there is no date.
    QString write_for_log() const;

    // Reads the forms users type: ddmmyy, ddmmyyyy, d/m, d/m/yy, dd/mm/yyyy...
    // On failure the date is cleared and false returned.
    bool read(const QString& text);

    friend bool operator==(const cl_data& a, const cl_data& b) {
        return a.day == b.day && a.month == b.month && a.year == b.year;
    }
};

// Date-time values and QDateTime (local wall-clock time, no time zone arithmetic).
double datetime_to_double(const QDateTime& value);
QDateTime double_to_datetime(double value);
double now_date_time();

// 0 gives empty; otherwise the date (four- or two-digit year), a blank and hh:mm.
QString write_datetime(double value, bool four_digit_year = true);
// "30/12/1899 00:00" gives 0; otherwise the date part (up to the first blank) is read as a
// date and the time ignored. std::nullopt when the date part does not read.
std::optional<double> read_datetime(const QString& text);

// The local date and time as the logs write it: yyyy-mm-dd hh:mm (with_seconds false)
// or yyyy-mm-dd hh:mm:ss.
QString log_timestamp(const QDateTime& when, bool with_seconds);

} // namespace morv
