// Which formulas compute another value now that "*" and "/" chains group from the left.

#include "formula/regrouped_chains.h"

#include <QString>

#include <gtest/gtest.h>

namespace morv::test {
namespace {

// The label becomes part of the test's name, so it must be unique and use just letters, digits and
// underscores.
struct chain_case {
    const char* label;
    const char* formula;
    bool changes;
};

// GoogleTest prints a failing parameter through this operator, so the report shows the formula.
std::ostream& operator<<(std::ostream& os, const chain_case& c) {
    return os << c.formula;
}

class RegroupedChains : public ::testing::TestWithParam<chain_case> {};

// Grouping matters once a "/" is followed by another "*" or "/" in its chain. With a = 10, b = 4,
// c = 2, a/b*c is 5 from the left and 1.25 from the right, while a*b/c is 20 both ways.
TEST_P(RegroupedChains, ADivisionFollowedByAProductOrQuotientChanges) {
    EXPECT_EQ(changes_with_left_grouping(QString::fromUtf8(GetParam().formula)),
              GetParam().changes);
}

// Sums, comparisons, parentheses and parameter separators end a chain; a sign before an operand
// does not. Operators inside quoted words do not count.
const chain_case chain_cases[] = {
    {"two_divisions", "10 / 4 / 2", true},
    {"division_then_product", "a/b*c", true},
    {"product_then_division", "a*b/c", false},
    {"products_only", "a*b*c", false},
    {"chains_cut_by_a_sum", "a/b+c*d", false},
    {"chains_cut_by_a_difference", "a/b-c/d", false},
    {"signed_operand_continues_the_chain", "a/-b*c", true},
    {"parenthesised_divisor", "a/(b*c)", false},
    {"parenthesised_quotient", "(a/b)*c", false},
    {"inside_parentheses", "1+(a/b/c)", true},
    {"function_result_divided", "LEN(x)/2*3", true},
    {"inside_a_parameter", "ROUND(a/b*c,0)", true},
    {"parameters_are_separate", "ROUND(a/b,c*d)", false},
    {"comparison_cuts", "IF(a/b>c*d;1;2)", false},
    {"inside_an_if_value", "IF(a>0;a/b/c;0)", true},
    {"operators_in_quoted_words", "\"a/b*c\"+x", false},
    {"escaped_quote_in_a_word", "\"\\\"/\"+a/b", false},
};

INSTANTIATE_TEST_SUITE_P(Formulas, RegroupedChains, ::testing::ValuesIn(chain_cases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace morv::test
