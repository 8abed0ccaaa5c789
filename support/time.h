#pragma once
// A time of day (`cl_time`) with the writer flags and the reader the system's texts use.

#include <QString>

#include <cstdint>

namespace morv {

// Flags of cl_time::write; 0 means hh:mm (the same as 17).
namespace time_flag {
inline constexpr unsigned hours_minutes = 1;
inline constexpr unsigned seconds = 2;
inline constexpr unsigned hundredths = 4; // seconds and hundredths
inline constexpr unsigned twelve_hour = 8;
inline constexpr unsigned dot_before_hundredths = 64;
// The error log's hh:mm and the debug log's hh:mm:ss.
inline constexpr unsigned error_log = 65;
inline constexpr unsigned debug_log = 66;
} // namespace time_flag

class cl_time {
public:
    std::int32_t hours = -1;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::int32_t hundredths = 0;

    cl_time() = default;
    cl_time(int hours, int minutes, int seconds = 0, int hundredths = 0);

    void clear() { hours = -1; }
    bool valid() const;

    // The time of day of a date-time value (its fraction, whatever the sign of the day).
    static cl_time from_date_time(double value);
    // The fraction of a day; 0 when invalid.
    double to_day_fraction() const;

    // Empty when invalid; see time_flag.
    QString write(unsigned flags = 0) const;

    // h:mm, hh:mm or hh:mm:ss ("." counts as ":"); hundredths become 0. On failure, or when
    // the parts do not make a valid time, the time is cleared and false returned.
    bool read(const QString& text);

    friend bool operator==(const cl_time& a, const cl_time& b) {
        return a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds &&
               a.hundredths == b.hundredths;
    }
};

} // namespace morv
