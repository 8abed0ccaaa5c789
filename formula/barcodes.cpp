/*
 * Turns a number or a text into the characters that a bar code font draws. ean13_text pads the
 * number to twelve digits, maps each one through the column that data_columns gives its position
 * and appends the check digit. code39_text expands its characters through code39_symbol and frames
 * the result with asterisks. Numbers that cannot be encoded end in refuse, which does not return.
 */
#include "barcodes.h"

#include "support/errors.h"
#include "support/interaction.h"

#include <array>

namespace morv {

namespace {

// Column of the font table used by each of the twelve data positions.
constexpr std::array<int, 12> data_columns{3, 4, 0, 1, 0, 1, 1, 2, 2, 2, 2, 5};
// The check digit comes thirteenth, after the positions data_columns covers, and shares the column
// of the last data digit.
constexpr int check_column = 5;

// The font character of digit d in a column: the digit itself, then the codes 64 + d,
// 80 + d, 33 + d (the blank for 6), 96 + d and 112 + d.
QChar ean13_character(int digit, int column) {
    switch (column) {
    case 0:
        return QChar(u'0' + digit);
    case 1:
        return QChar(64 + digit);
    case 2:
        return QChar(80 + digit);
    case 3:
        // For 6 the sum would be 39, the apostrophe; its neighbours 5 and 7 keep 38 and 40.
        return QChar(digit == 6 ? 32 : 33 + digit);
    case 4:
        return QChar(96 + digit);
    default:
        return QChar(112 + digit);
    }
}

// The full-ASCII expansion of one character (0..127).
QString code39_symbol(int c) {
    if (c == ' ')
        return QStringLiteral("_");
    // These stand for themselves. The characters $, %, + and / do not, because they open the
    // two-character pairs below.
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.')
        return QString(QChar(c));
    if (c == 0)
        return QStringLiteral("%U");
    // Code 1 gives "$A" and code 26 "$Z"; a tab, code 9, gives "$I".
    if (c >= 1 && c <= 26)
        return QLatin1Char('$') + QChar(u'A' + c - 1);
    if (c >= 27 && c <= 31)
        return QLatin1Char('%') + QChar(u'A' + c - 27);
    if (c >= 'a' && c <= 'z')
        return QLatin1Char('+') + QChar(u'A' + c - 'a');
    switch (c) {
    case '!':
        return QStringLiteral("/A");
    case '"':
        return QStringLiteral("/B");
    case '#':
        return QStringLiteral("/C");
    case '$':
        return QStringLiteral("/D");
    case '%':
        return QStringLiteral("/E");
    case '&':
        return QStringLiteral("/F");
    case '\'':
        return QStringLiteral("/G");
    case '(':
        return QStringLiteral("/H");
    case ')':
        return QStringLiteral("/I");
    // A bare asterisk is the start and stop character, so one inside the data has to become a
    // pair.
    case '*':
        return QStringLiteral("/J");
    case '+':
        return QStringLiteral("/K");
    case ',':
        return QStringLiteral("/L");
    case '/':
        return QStringLiteral("/O");
    case ':':
        return QStringLiteral("/Z");
    case ';':
        return QStringLiteral("%F");
    case '<':
        return QStringLiteral("%G");
    case '=':
        return QStringLiteral("%H");
    case '>':
        return QStringLiteral("%I");
    case '?':
        return QStringLiteral("%J");
    case '@':
        return QStringLiteral("%V");
    case '[':
        return QStringLiteral("%K");
    case '\\':
        return QStringLiteral("%L");
    case ']':
        return QStringLiteral("%M");
    case '^':
        return QStringLiteral("%N");
    case '_':
        return QStringLiteral("%O");
    case '`':
        return QStringLiteral("%W");
    case '{':
        return QStringLiteral("%P");
    case '|':
        return QStringLiteral("%Q");
    case '}':
        return QStringLiteral("%R");
    case '~':
        return QStringLiteral("%S");
    default:
        return QStringLiteral("%T"); // DEL
    }
}

// Callers go on as if the number were valid, so this must not return.
[[noreturn]] void refuse(const QString& message, std::int64_t number) {
    ui().message_box(message, QString::number(number), mb::icon_error);
    abandon();
}

} // namespace

int ean13_check_digit(const QString& twelve_digits) {
    int sum = 0;
    for (int p = 1; p <= 12; ++p) {
        // Reads exactly twelve characters without checking, so the caller has to pad first.
        const int digit = twelve_digits[p - 1].unicode() - u'0';
        sum += p % 2 == 0 ? digit * 3 : digit;
    }
    // The number 12, padded to 000000000012, sums to 1 + 2 * 3 = 7 and gives 3. The outer
    // remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

QString ean13_text(std::int64_t number) {
    // Has to come before the padding: a short negative number would pass the length test and its
    // minus sign would be taken for a digit.
    if (number < 0)
        refuse(QStringLiteral("Numero negativo non ammesso per il codice a barre EAN13"), number);
    const QString digits = QString::number(number);
    if (digits.size() > 12)
        refuse(QStringLiteral("Numero troppo grande per il codice a barre EAN13"), number);
    const QString padded = digits.rightJustified(12, QLatin1Char('0'));
    QString text;
    for (int p = 0; p < 12; ++p)
        text += ean13_character(padded[p].unicode() - u'0', data_columns[std::size_t(p)]);
    text += ean13_character(ean13_check_digit(padded), check_column);
    return text;
}

QString code39_text(const QString& text) {
    QString out = QStringLiteral("*");
    // The remainder keeps the code within 0..127, the range code39_symbol covers; an empty text
    // gives "**".
    for (const QChar c : text)
        out += code39_symbol(c.unicode() % 128);
    return out + QLatin1Char('*');
}

} // namespace morv
