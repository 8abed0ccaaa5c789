/*
 * Checks the date and time values: reading what users type, writing it back in several forms, and
 * converting to and from a double that counts days, with the time of day as its fraction. Reading
 * and writing share one notion of validity: text that does not read leaves an invalid value, and
 * an invalid value writes as empty text, or as NULL for the log. Day zero, 30/12/1899, doubles as
 * the mark for no date, which is why several cases sit right beside it.
 */
#include "support/data.h"
#include "support/time.h"

#include <gtest/gtest.h>

#include <QDate>

namespace morv {
namespace {

// The day, month and year are compared only when ok is true; refused texts leave them at zero.
struct DateReadCase {
    const char* text;
    bool ok;
    int day, month, year;
};

TEST(ClDataRead, ReadsTheFormsUsersType) {
    // Two-digit years up to 50 fall in the 2000s and later ones in the 1900s, so 50 gives 2050 and
    // 51 gives 1951. Eight digits are taken as day, month, year: 20240305 would be month 24 and is
    // refused. 30/12/1899 exists in the calendar but is the zero date, so it does not read. The
    // lowest year accepted is 100.
    const DateReadCase cases[] = {
        {"311299", true, 31, 12, 1999},
        {"010150", true, 1, 1, 2050},
        {"010151", true, 1, 1, 1951},
        {"05032024", true, 5, 3, 2024},
        {"01/01/45", true, 1, 1, 2045},
        {"01/01/50", true, 1, 1, 2050},
        {"01/01/51", true, 1, 1, 1951},
        {"1/1/45", true, 1, 1, 2045},
        {"29/02/2024", true, 29, 2, 2024},
        {" 5/ 3/2024\t", true, 5, 3, 2024},
        {"31/12/0100", true, 31, 12, 100},
        // A year written out in full is taken as written.
        {"1/1/1945", true, 1, 1, 1945},
        {"01/1/1945", true, 1, 1, 1945},
        {"30/02/2024", false, 0, 0, 0},
        {"29/02/2023", false, 0, 0, 0},
        {"31/04/2024", false, 0, 0, 0},
        {"30/12/1899", false, 0, 0, 0},
        {"31/12/0099", false, 0, 0, 0},
        {"01/13/2024", false, 0, 0, 0},
        {"/  /", false, 0, 0, 0},
        {"  /  /    ", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"20240305", false, 0, 0, 0},
        {"05-03-2024", false, 0, 0, 0},
        {"05/03/", false, 0, 0, 0},
        {"oggi", false, 0, 0, 0},
        {"05/03/2024          1", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a valid date so that a failed read has to clear it; a read that left the old
        // value would be caught below.
        cl_data date(1, 1, 2000);
        EXPECT_EQ(date.read(QString::fromUtf8(c.text)), c.ok);
        if (c.ok) {
            EXPECT_EQ(date, cl_data(c.day, c.month, c.year));
        } else {
            EXPECT_FALSE(date.valid());
        }
    }
}

TEST(ClDataRead, DayAndMonthAloneTakeThisYear) {
    cl_data date;
    ASSERT_TRUE(date.read(QStringLiteral("5/3")));
    EXPECT_EQ(date, cl_data(5, 3, QDate::currentDate().year()));
}

TEST(ClDataWrite, WritesDayFirst) {
    const cl_data date(5, 3, 2024);
    EXPECT_EQ(date.write(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(date.write(QLatin1Char('.')), QStringLiteral("05.03.2024"));
    EXPECT_EQ(date.write_short(), QStringLiteral("05/03/24"));
    EXPECT_EQ(date.write_words(), QStringLiteral("5 marzo 2024"));
    EXPECT_EQ(date.write_for_log(), QStringLiteral("2024-03-05"));
    // The year is padded to four digits, so that year 100 does not look like a shorter form.
    EXPECT_EQ(cl_data(1, 1, 100).write(), QStringLiteral("01/01/0100"));
    EXPECT_EQ(cl_data(31, 12, 2000).write_short(), QStringLiteral("31/12/00"));
}

TEST(ClDataWrite, InvalidDatesWriteNothing) {
    // In order: no date at all, the zero date, a day the month lacks, a year below 100, a year
    // above 9999, and a day far out of range.
    const cl_data cases[] = {cl_data(),         cl_data(30, 12, 1899), cl_data(31, 2, 2024),
                             cl_data(1, 1, 99), cl_data(1, 1, 10000),  cl_data(1000, 1, 2000)};
    for (const auto& date : cases) {
        EXPECT_FALSE(date.valid());
        EXPECT_EQ(date.write(), QString());
        EXPECT_EQ(date.write_short(), QString());
        EXPECT_EQ(date.write_words(), QString());
        EXPECT_EQ(date.write_for_log(), QStringLiteral("NULL"));
        // An invalid date converts to 0.0, the same number that reads back as no date.
        EXPECT_EQ(date.to_date_time(), 0.0);
    }
    cl_data cleared(5, 3, 2024);
    cleared.clear();
    EXPECT_FALSE(cleared.valid());
}

TEST(MonthNames, AreItalianFromOneToTwelve) {
    EXPECT_EQ(month_name(1), QStringLiteral("gennaio"));
    EXPECT_EQ(month_name(9), QStringLiteral("settembre"));
    EXPECT_EQ(month_name(12), QStringLiteral("dicembre"));
    // Numbers outside 1 to 12 give an empty string, so a caller need not check the range first.
    EXPECT_EQ(month_name(0), QString());
    EXPECT_EQ(month_name(13), QString());
}

TEST(DateTimeValue, CountsDaysFromTheZeroDate) {
    // 30/12/1899 is day 0, which makes the last day of that year 1 and New Year's Day 1900 day 2.
    EXPECT_EQ(cl_data(31, 12, 1899).to_date_time(), 1.0);
    EXPECT_EQ(cl_data(1, 1, 1900).to_date_time(), 2.0);
    EXPECT_EQ(cl_data(5, 3, 2024).to_date_time(), 45356.0);
    // The fraction .75 is the time of day and does not change the date.
    EXPECT_EQ(cl_data::from_date_time(45356.75), cl_data(5, 3, 2024));
    EXPECT_FALSE(cl_data::from_date_time(0).valid());

    const QDateTime evening(QDate(2024, 3, 5), QTime(18, 0));
    // 18:00 is 18 / 24 = 0.75 of a day, added to day 45356.
    EXPECT_DOUBLE_EQ(datetime_to_double(evening), 45356.75);
    EXPECT_EQ(double_to_datetime(45356.75), evening);
    // Here 0 is a real moment, midnight of the zero date, although a cl_data made from 0 is
    // invalid.
    EXPECT_EQ(double_to_datetime(0), QDateTime(zero_date(), QTime(0, 0)));
}

TEST(DateTimeValue, BeforeTheZeroDateTheFractionStillAddsTime) {
    const QDateTime early(QDate(1899, 12, 29), QTime(6, 0));
    // The day is -1 and 06:00 is 0.25, but the value is -1.25 and not -0.75: the digits after the
    // point count time forward from midnight even when the sign is negative. Flooring -1.25 would
    // give day -2, a day too early.
    EXPECT_DOUBLE_EQ(datetime_to_double(early), -1.25);
    EXPECT_EQ(double_to_datetime(-1.25), early);
    EXPECT_EQ(cl_time::from_date_time(-1.25), cl_time(6, 0));
}

TEST(DateTimeValue, RoundTripsToTheHundredth) {
    // This time has no exact binary fraction, so the way back must round; plain truncation could
    // lose a hundredth. The 990 milliseconds come back as 99 hundredths.
    const QDateTime moment(QDate(2031, 7, 14), QTime(23, 59, 58, 990));
    EXPECT_EQ(double_to_datetime(datetime_to_double(moment)), moment);
    EXPECT_EQ(cl_time::from_date_time(datetime_to_double(moment)), cl_time(23, 59, 58, 99));
}

TEST(DateTimeText, WritesAndReadsTheDatePart) {
    // Only exactly 0 writes as empty; 0.5 below is noon of the zero date and is written out in
    // full.
    EXPECT_EQ(write_datetime(0), QString());
    EXPECT_EQ(write_datetime(45356.75), QStringLiteral("05/03/2024 18:00"));
    EXPECT_EQ(write_datetime(45356.75, false), QStringLiteral("05/03/24 18:00"));
    EXPECT_EQ(write_datetime(0.5), QStringLiteral("30/12/1899 12:00"));

    // The zero date reads as a true 0.0, so callers must tell it from std::nullopt, which means
    // the text held no date.
    EXPECT_EQ(read_datetime(QStringLiteral("30/12/1899 00:00")), 0.0);
    // The time must not be carried over: the result is 45356.0 and not 45356.75.
    EXPECT_EQ(read_datetime(QStringLiteral("05/03/2024 18:00")), 45356.0);
    EXPECT_EQ(read_datetime(QStringLiteral("05/03/2024")), 45356.0);
    EXPECT_EQ(read_datetime(QStringLiteral("30/02/2024 10:00")), std::nullopt);
    EXPECT_EQ(read_datetime(QString()), std::nullopt);
}

TEST(DateTimeText, LogTimestamps) {
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 33));
    EXPECT_EQ(log_timestamp(when, false), QStringLiteral("2024-03-07 09:05"));
    EXPECT_EQ(log_timestamp(when, true), QStringLiteral("2024-03-07 09:05:33"));
}

struct TimeWriteCase {
    cl_time time;
    unsigned flags;
    const char* text;
};

TEST(ClTimeWrite, FollowsTheFlags) {
    const cl_time t(14, 5, 9, 7);
    // Compared with 66, flags 70 add the hundredths after a point, while 4 alone puts them after a
    // colon. Adding 8 to 66 turns 14 into 02, yet 12:30 stays 12:30 and midnight stays 00:00. A
    // time with a part out of range writes nothing, even if that part would not be shown.
    const TimeWriteCase cases[] = {
        {t, 0, "14:05"},
        {t, 17, "14:05"},
        {t, 65, "14:05"},
        {t, 66, "14:05:09"},
        {t, 70, "14:05:09.07"},
        {t, 4, "14:05:09:07"},
        {t, 8 | 66, "02:05:09"},
        {cl_time(12, 30), 8, "12:30"},
        {cl_time(0, 0), 8, "00:00"},
        {cl_time(25, 0), 0, ""},
        {cl_time(10, 75), 66, ""},
        {cl_time(), 0, ""},
        {cl_time(10, 0, 60), 66, ""},
        {cl_time(10, 0, 0, 100), 70, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.time.write(c.flags), QString::fromUtf8(c.text));
    }
}

struct TimeReadCase {
    const char* text;
    bool ok;
    cl_time time;
};

TEST(ClTimeRead, AcceptsHoursMinutesAndSeconds) {
    // The hour may have one or two digits, but minutes and seconds need exactly two. Colons and
    // points both separate, and spaces around the time are dropped.
    const TimeReadCase cases[] = {
        {"14:05", true, cl_time(14, 5)},
        {"9:05", true, cl_time(9, 5)},
        {" 14:05:09 ", true, cl_time(14, 5, 9)},
        {"14.05.09", true, cl_time(14, 5, 9)},
        {"00:00", true, cl_time(0, 0)},
        {"14:5", false, {}},
        {"145", false, {}},
        {":05", false, {}},
        {"123:00", false, {}},
        {"14:05:9", false, {}},
        {"14:05:099", false, {}},
        {"14:050", false, {}},
        {"ore 14:05", false, {}},
        {"", false, {}},
        // Parts that make no time do not read.
        {"25:00", false, {}},
        {"10:75", false, {}},
        {"10:00:61", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // As with dates, a valid start value shows that a failed read clears it.
        cl_time time(1, 2, 3);
        EXPECT_EQ(time.read(QString::fromUtf8(c.text)), c.ok);
        if (c.ok) {
            EXPECT_EQ(time, c.time);
        } else {
            EXPECT_FALSE(time.valid());
        }
    }
}

TEST(ClTime, DayFraction) {
    EXPECT_DOUBLE_EQ(cl_time(18, 0).to_day_fraction(), 0.75);
    // 24:00 gives 0.0 and not 1.0, which would push a date and time sum into the next day.
    EXPECT_EQ(cl_time(24, 0).to_day_fraction(), 0.0);
    EXPECT_EQ(cl_time::from_date_time(45356.5), cl_time(12, 0));
}

} // namespace
} // namespace morv
