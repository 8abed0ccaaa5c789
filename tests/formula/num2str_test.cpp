/*
 * Checks Italian number words along two paths. A table goes through the NUM2STR function inside a
 * text formula, which limits it to numbers a formula can hold; direct calls to number_in_words
 * then cover the ends of the 64-bit range.
 */
#include "formula_fixture.h"

#include "formula/num2str.h"

#include <limits>

namespace morv::test {
namespace {

// The number is pasted into the formula as source text, so it may be an expression: "0-3" gives
// the negative case.
struct words_case {
    const char* number;
    const char* words;
};

TEST_F(FormulaTest, NumbersInItalianWords) {
    const words_case cases[] = {
        {"0", "zero"},
        {"1", "uno"},
        {"11", "undici"},
        {"16", "sedici"},
        {"17", "diciassette"},
        {"20", "venti"},
        {"21", "ventuno"},
        {"28", "ventotto"},
        {"33", "trentatre"},
        {"100", "cento"},
        {"101", "centouno"},
        {"118", "centodiciotto"},
        {"181", "centoottantuno"},
        {"200", "duecento"},
        {"999", "novecentonovantanove"},
        {"1000", "mille"},
        {"1001", "milleuno"},
        {"2000", "duemila"},
        {"2500", "duemilacinquecento"},
        {"21000", "ventunomila"},
        {"1000000", "unmilione"},
        {"2000000", "duemilioni"},
        {"1001001", "unmilionemilleuno"},
        {"1000000000", "unmiliardo"},
        {"3000000000", "tremiliardi"},
        {"0-3", "-tre"},
        // The largest number a formula can reach: sums stop short of 10^13.
        {"9999999999999",
         "novemilanovecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemila"
         "novecentonovantanove"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(QStringLiteral("NUM2STR(%1)").arg(c.number), formula_type::text),
                  QString::fromUtf8(c.words))
            << c.number;
}

TEST_F(FormulaTest, WordsForTheWholeIntegerRange) {
    // The count of miliardi is spelled like a number of its own: 9223372036 in words, then
    // "miliardi", then 854775807.
    EXPECT_EQ(number_in_words(std::numeric_limits<std::int64_t>::max()),
              "novemiliardiduecentoventitremilionitrecentosettantaduemilatrentaseimiliardi"
              "ottocentocinquantaquattromilionisettecentosettantacinquemilaottocentosette");
    // The magnitude here ends in 808, one more than the largest positive value, so it cannot be
    // negated within std::int64_t.
    EXPECT_EQ(number_in_words(std::numeric_limits<std::int64_t>::min()),
              "-novemiliardiduecentoventitremilionitrecentosettantaduemilatrentaseimiliardi"
              "ottocentocinquantaquattromilionisettecentosettantacinquemilaottocentootto");
    // The count of miliardi is 1000, hence "mille" joined to "miliardi".
    EXPECT_EQ(number_in_words(1000000000000), "millemiliardi");
}

} // namespace
} // namespace morv::test
