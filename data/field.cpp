/*
 * Converts the variant held by a column into text, numbers, dates and display strings. The
 * conversion goes by the declared type first and by the variant's own type second; as_text and
 * display_text both end up in value_text unless a date parses for display. A null value reads as
 * empty text, zero or false.
 */
#include "field.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

namespace morv {

namespace {

// Milliseconds appear only when they are not zero: "14:05:09", but "14:05:09.250".
QString time_text(const QTime& t) {
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

QString date_time_text(const QDateTime& dt) {
    return dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           time_text(dt.time());
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3". The decimal sign is a
// point whatever the locale.
QString float_text(double d) {
    return QString::number(d, 'g', 15);
}

// Engines hand back dates in their own variant types, or as text (SQLite keeps text).
QString temporal_text(const QVariant& value, field_type type) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return time_text(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // The declared type decides which half survives: 2024-03-05 08:30 gives "2024-03-05" in a
        // date column and "08:30:00" in a time column.
        if (type == field_type::date)
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        if (type == field_type::time)
            return time_text(dt.time());
        return date_time_text(dt);
    }
    default:
        return value.toString();
    }
}

QString boolean_text(const QVariant& value) {
    // Text is compared here because QVariant::toBool takes any non-empty string other than "0" and
    // "false" as true, so "f" or "n" would come out as True.
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString().trimmed().toLower();
        const bool truth = s == QLatin1String("1") || s == QLatin1String("t") ||
                           s == QLatin1String("true") || s == QLatin1String("y");
        return truth ? QStringLiteral("True") : QStringLiteral("False");
    }
    return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString value_text(const QVariant& value, field_type type) {
    // Must come before the type switch, or a null boolean would read as "False" instead of empty.
    if (value.isNull())
        return {};
    // The declared type wins: an integer 1 in a boolean column gives "True", not "1".
    switch (type) {
    case field_type::date:
    case field_type::time:
    case field_type::date_time:
        return temporal_text(value, type);
    case field_type::boolean:
        return boolean_text(value);
    default:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return float_text(value.toDouble());
    case QMetaType::QByteArray:
        // Latin-1 maps each byte to the character with the same code, so no byte sequence is
        // invalid, as it could be with UTF-8.
        return QString::fromLatin1(value.toByteArray());
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        // The type is not a temporal one here, so a date-time keeps both its date and its time.
        return temporal_text(value, type);
    case QMetaType::Bool:
        return boolean_text(value);
    default:
        return value.toString();
    }
}

Field::Field(QString name, field_type type, int size, int precision)
    : name_(std::move(name)), type_(type), size_(size), precision_(precision) {
}

QString Field::as_text() const {
    return value_text(value_, type_);
}

qint64 Field::as_integer() const {
    bool ok = false;
    // The direct conversion keeps large 64-bit integers exact, which a double cannot do beyond
    // 2^53. Only what fails here goes through as_float, where the cast cuts the fraction: the text
    // "12,7" gives 12.
    const qint64 n = value_.toLongLong(&ok);
    if (ok)
        return n;
    return static_cast<qint64>(as_float());
}

double Field::as_float() const {
    if (value_.isNull())
        return 0;
    bool ok = false;
    const double d = value_.toDouble(&ok);
    if (ok)
        return d;
    QString text = value_.toString().trimmed();
    // Accepts a decimal comma: "12,5" reads as 12.5. Text that is still not a number, such as
    // "1.234,5" turned into "1.234.5", gives 0.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

bool Field::as_boolean() const {
    // Taking the first character is valid because boolean_text returns "True" or "False", not an
    // empty text.
    return !value_.isNull() && boolean_text(value_).at(0) == u'T';
}

QDateTime Field::as_date_time() const {
    switch (value_.typeId()) {
    case QMetaType::QDateTime:
        return value_.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value_.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A bare time needs a date to form a valid date-time; 30 December 1899 is day zero of OLE
        // Automation dates.
        return QDateTime(QDate(1899, 12, 30), value_.toTime());
    default: {
        const QString text = value_.toString().trimmed();
        // The formats are tried in turn until one is valid. Text that fits none returns an invalid
        // date-time, which callers must test for.
        QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt;
    }
    }
}

int Field::display_width() const {
    // Widths fit the longest usual text: "-32768" takes 6, "-2147483648" takes 11, "False" takes
    // 5. A BCD column of 10 digits gets 12, leaving room for a sign and a decimal comma.
    switch (type_) {
    case field_type::string:
    case field_type::fixed_char:
    case field_type::wide_string:
        return size_ > 0 ? size_ : 20;
    case field_type::smallint:
        return 6;
    case field_type::integer:
    case field_type::word:
    case field_type::auto_inc:
        return 11;
    case field_type::largeint:
        return 20;
    case field_type::boolean:
        return 5;
    case field_type::bcd:
        return size_ > 0 ? size_ + 2 : 20;
    case field_type::date:
        return 10;
    case field_type::time:
        return 8;
    case field_type::date_time:
        return 19;
    default:
        return 10;
    }
}

QString Field::display_text() const {
    if (value_.isNull())
        return {};
    switch (type_) {
    case field_type::date: {
        const QDateTime dt = as_date_time();
        // Text that cannot be read as a date is shown as stored, so the user still sees it.
        return dt.isValid() ? dt.date().toString(QStringLiteral("dd/MM/yyyy")) : as_text();
    }
    case field_type::date_time: {
        const QDateTime dt = as_date_time();
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : as_text();
    }
    case field_type::floating:
    case field_type::currency:
    case field_type::bcd:
        // Replacing every point is enough because float_text writes no thousands separators:
        // "1234.5" shows as "1234,5".
        return as_text().replace(QLatin1Char('.'), QLatin1Char(','));
    default:
        return as_text();
    }
}

} // namespace morv
