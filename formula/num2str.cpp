/*
 * Spells a whole number in Italian words. number_in_words handles zero and the sign, then passes
 * the magnitude to magnitude_words, which splits it into billions, millions, thousands and a rest
 * and has group_words spell the groups below 1000. A billions part of any size goes back through
 * magnitude_words, so the recursion ends once the quotient falls below one billion.
 */
#include "num2str.h"

#include <array>

namespace morv {

namespace {

constexpr std::array<const char*, 21> units{
    "",         "uno",        "due",         "tre",      "quattro", "cinque",
    "sei",      "sette",      "otto",        "nove",     "dieci",   "undici",
    "dodici",   "tredici",    "quattordici", "quindici", "sedici",  "diciassette",
    "diciotto", "diciannove", "venti"};

constexpr std::array<const char*, 10> tens{"",         "",          "venti",    "trenta",
                                           "quaranta", "cinquanta", "sessanta", "settanta",
                                           "ottanta",  "novanta"};

QString word(const char* text) {
    return QString::fromLatin1(text);
}

// A group below 1000.
QString group_words(unsigned n) {
    QString out;
    const unsigned h = n / 100;
    const unsigned r = n % 100;
    if (h > 0) {
        // One hundred has no multiplier: 100 gives "cento", 200 "duecento".
        if (h > 1)
            out += word(units[h]);
        out += QStringLiteral("cento");
    }
    if (r == 0)
        return out;
    // Up to 20 the words are irregular and come whole from units, so the first two entries of tens
    // are never read.
    if (r <= 20)
        return out + word(units[r]);
    QString ten = word(tens[r / 10]);
    const unsigned u = r % 10;
    // "vent" + "uno", "trent" + "otto".
    if (u == 1 || u == 8)
        ten.chop(1);
    return out + ten + word(units[u]);
}

QString magnitude_words(std::uint64_t n) {
    if (n == 0)
        return QString();
    // For 1234567890 the groups are 1, 234, 567 and 890.
    const std::uint64_t billions = n / 1000000000u;
    const unsigned millions = unsigned(n % 1000000000u / 1000000u);
    const unsigned thousands = unsigned(n % 1000000u / 1000u);
    const unsigned rest = unsigned(n % 1000u);
    QString out;
    if (billions == 1)
        out += QStringLiteral("unmiliardo");
    else if (billions > 0)
        out += magnitude_words(billions) + QStringLiteral("miliardi");
    if (millions == 1)
        out += QStringLiteral("unmilione");
    else if (millions > 0)
        out += group_words(millions) + QStringLiteral("milioni");
    if (thousands == 1)
        out += QStringLiteral("mille");
    else if (thousands > 0)
        out += group_words(thousands) + QStringLiteral("mila");
    out += group_words(rest);
    return out;
}

} // namespace

QString number_in_words(std::int64_t n) {
    if (n == 0)
        return QStringLiteral("zero");
    // Negating after the cast wraps in unsigned arithmetic, so the lowest 64-bit value gives 2^63
    // without signed overflow.
    if (n < 0)
        return QLatin1Char('-') + magnitude_words(0u - std::uint64_t(n));
    return magnitude_words(std::uint64_t(n));
}

} // namespace morv
