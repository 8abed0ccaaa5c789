// Functions on texts, dates written as texts and the Italian tax code.

#include "conversions.h"
#include "support/formula_text.h"
#include "function_library.h"

#include "support/data.h"
#include "support/errors.h"

#include <QDate>

namespace morv::functions {

QString acapo(const function_arguments&) {
    // Two characters, so LEN counts a line break as 2.
    return QStringLiteral("\r\n");
}

QString len(const function_arguments& a) {
    // Counts UTF-16 units: a character outside the basic plane counts as 2.
    return QString::number(a.p[0].size());
}

// As the classic substring operation: a start before 1 counts as 1, a count beyond the
// end stops at the end, a count below 1 gives nothing.
QString copy(const function_arguments& a) {
    const std::int64_t start = std::max<std::int64_t>(integer_of(a.p[1]), 1);
    const std::int64_t count = integer_of(a.p[2]);
    // Returning here for a start past the end leaves mid() with a valid position. On "formula",
    // start 0 and count 3 give "for"; start 6 and count 10 give "la".
    if (count <= 0 || start > a.p[0].size())
        return QString();
    return a.p[0].mid(qsizetype(start - 1),
                      qsizetype(std::min<std::int64_t>(count, a.p[0].size())));
}

QString sostituisci(const function_arguments& a) {
    return replace_all(a.p[0], a.p[1], a.p[2], true);
}

QString maiuscolo(const function_arguments& a) {
    return a.p[0].toUpper();
}

QString minuscolo(const function_arguments& a) {
    return a.p[0].toLower();
}

QString togliblanks(const function_arguments& a) {
    return trim_blanks(a.p[0]).toString();
}

QString quotedstr(const function_arguments& a) {
    QString text = a.p[0];
    // Inner quotes are doubled before the outer ones are added, otherwise the outer ones would be
    // doubled too: dell'anno becomes 'dell''anno'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString coalesce(const function_arguments& a) {
    // An empty text plays the part of null here; a text of blanks is not empty and is kept.
    return a.p[0].isEmpty() ? a.p[1] : a.p[0];
}

QString codifica_numero(const function_arguments& a) {
    const QString& coding = a.p[1];
    // Exactly ten characters, because the loop below reads coding[0] to coding[9]. With
    // ABCDEFGHIJ, 105 becomes AJE.
    if (coding.size() != 10)
        throw Error(QStringLiteral("La stringa di codifica DEVE essere di 10 caratteri"));
    QString text = a.p[0];
    // "1" to "9" take the first nine characters, "0" the tenth; each replacement works on
    // the text the previous one produced.
    for (int digit = 1; digit <= 10; ++digit)
        text.replace(QChar(u'0' + digit % 10), coding[digit - 1]);
    return text;
}

QString data_in_lettere(const function_arguments& a) {
    cl_data date;
    // A text that is no date gives an empty text instead of failing the call.
    if (!date.read(a.p[0]))
        return QString();
    return date.write_words();
}

QString mese(const function_arguments& a) {
    const std::int64_t month = integer_of(a.p[0]);
    // A month outside 1 to 12 is marked with asterisks, while a text that is not a number still
    // raises Error.
    if (month < 1 || month > 12)
        return QStringLiteral("********");
    return month_name(int(month));
}

namespace {

int tax_code_month(QChar letter) {
    // The letters stand in month order, so the place plus one is the month: A is 1, H is 6, T is
    // 12. Any other letter gives 0.
    static const QString letters = QStringLiteral("ABCDEHLMPRST");
    const qsizetype i = letters.indexOf(letter.toUpper());
    return i < 0 ? 0 : int(i) + 1;
}

// The caller must make sure that two characters exist at this place, since they are read without a
// length check. isDigit also accepts digits of other scripts, so the conversion itself decides in
// the end.
bool two_digits_at(const QString& text, int at, int& value) {
    bool ok = false;
    const QStringView digits = QStringView(text).mid(at, 2);
    if (!digits[0].isDigit() || !digits[1].isDigit())
        return false;
    value = digits.toInt(&ok);
    return ok;
}

} // namespace

QString cf_to_datanascita(const function_arguments& a) {
    QString code = a.p[0];
    // The fixed length is what makes the character places read below valid.
    if (code.size() != 16)
        return QString();
    // Takes a letter O as a zero typed wrongly. Doing this over the whole code does not disturb
    // the month, as O is not a month letter.
    code.replace(QLatin1Char('O'), QLatin1Char('0'));
    code.replace(QLatin1Char('o'), QLatin1Char('0'));
    int day = 0;
    int year = 0;
    if (!two_digits_at(code, 9, day) || !two_digits_at(code, 6, year))
        return QString();
    // In the Italian tax code women's birth days are raised by 40, so 41 means day 1.
    if (day > 40)
        day -= 40;
    const int month = tax_code_month(code[8]);
    if (month == 0)
        return QString();
    const int current_year = QDate::currentDate().year();
    // Two digits leave the century open: the year is put in the current one and moved back by 100
    // if it lies in the future. Run in 2030, 30 means 2030 and 31 means 1931.
    int full_year = current_year / 100 * 100 + year;
    if (full_year > current_year)
        full_year -= 100;
    const cl_data date(day, month, full_year);
    if (!date.valid())
        return QString();
    bool four_digits = false;
    try {
        // Read only once the code has given a valid date. An unreadable flag gives an empty text,
        // not an Error.
        four_digits = number_of(a.p[1]) != 0;
    } catch (const Error&) {
        return QString();
    }
    return four_digits ? date.write() : date.write_short();
}

} // namespace morv::functions
