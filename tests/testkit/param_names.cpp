/*
 * Turns a text into a test name in one pass, where a skipped sign makes the next letter a capital.
 */
#include "param_names.h"

namespace morv::test {

namespace {

// GoogleTest takes only ASCII letters, digits and underscores here, so "ä" counts as a sign.
bool ascii_alnum(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

} // namespace

std::string param_name_from(const QString& text) {
    std::string name;
    bool capital = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool digit_after = i + 1 < text.size() && text[i + 1].isDigit();
        if (ascii_alnum(c)) {
            name += capital ? char(c.toUpper().unicode()) : char(c.unicode());
            capital = false;
        } else if (c == QLatin1Char('-') && digit_after) {
            name += "Minus";
            capital = false;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && digit_after && i > 0 &&
                   text[i - 1].isDigit()) {
            name += '_';
            capital = false;
        } else if (c == QLatin1Char('\n')) {
            name += '_';
            capital = false;
        } else {
            capital = !name.empty();
        }
    }
    // "1.5 kg" has become "1_5Kg" and gets the prefix; "-5" has become "Minus5" and does not.
    if (name.empty() || name[0] == '_' || (name[0] >= '0' && name[0] <= '9'))
        name = "Case" + name;
    return name;
}

} // namespace morv::test
