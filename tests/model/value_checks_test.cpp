/*
 * Checks which typed numbers check_real and check_integer accept, by the value returned and by the
 * message left in script(). That message list is shared between calls, so a test either clears it
 * before the call or looks only at its last entry.
 */
#include "model/value_checks.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace morv::test {
namespace {

struct RealCase {
    const char* text;
    std::optional<double> value;
    const char* message; // empty when accepted
};

// check_real takes the upper limit before the lower one. The limits are inclusive, a comma works
// as decimal separator and surrounding blanks are ignored.
TEST(ValueChecks, RealsBetweenHalfAndFifty) {
    const RealCase cases[] = {{"0.4", std::nullopt, "Il valore deve essere compreso tra 0.5 e 50"},
                              {"51", std::nullopt, "Il valore deve essere compreso tra 0.5 e 50"},
                              {"2,5", 2.5, ""},
                              {" \t12.25 ", 12.25, ""},
                              {"abc", std::nullopt, "Valore non valido"},
                              {"", std::nullopt, "Valore non valido"},
                              {"50", 50.0, ""}};
    for (const auto& c : cases) {
        script().clear_shown();
        EXPECT_EQ(check_real(c.text, "Dimensione orizzontale", 50, 0.5), c.value) << c.text;
        if (*c.message) {
            ASSERT_EQ(script().shown().size(), 1u) << c.text;
            EXPECT_EQ(script().shown()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(script().shown()[0].caption, "Dimensione orizzontale");
        } else {
            EXPECT_TRUE(script().shown().empty()) << c.text;
        }
    }
}

TEST(ValueChecks, IntegersRefuseDecimals) {
    // Here the lower limit comes before the caption and the upper one after it.
    EXPECT_EQ(check_integer("3.5", 1, "Etichette per riga", 20), std::nullopt);
    EXPECT_EQ(script().shown().back().text, "Il valore non può avere cifre decimali");
    EXPECT_EQ(check_integer("21", 1, "Etichette per riga", 20), std::nullopt);
    EXPECT_EQ(script().shown().back().text, "Il valore deve essere compreso tra 1 e 20");
    EXPECT_EQ(check_integer("7", 1, "Etichette per riga", 20), 7);
    // 0.125 is exact in binary, so this pins a half being rounded up, not to the even 0.12.
    EXPECT_EQ(two_decimals(0.125), "0.13");
    EXPECT_EQ(two_decimals(40), "40");
}

} // namespace
} // namespace morv::test
