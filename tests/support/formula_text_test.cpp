/*
 * Checks the helpers that scan formula text by position: finding operators, matching parentheses,
 * removing blanks, replacing text and finding where a parameter ends. The scanning cases turn on
 * the same two rules: what stands inside a quoted word does not count, and a backslash before a
 * quote keeps the word open. Positions count from 0, and -1 means not found.
 */
#include "support/formula_text.h"

#include <gtest/gtest.h>

namespace morv::test {
namespace {

TEST(FormulaText, FindAtTopLevel) {
    struct {
        const char* text;
        const char* what;
        qsizetype at;
    } cases[] = {
        {"a+b", "+", 1},           {"(a+b)+c", "+", 5},  {"\"a+b\"+c", "+", 5}, {"\"(\"+c", "+", 3},
        {"f(a,b),c", ",", 6},      {"a)+b", "+", 2}, // below depth 0 still counts
        {"\"x\\\"+y\"+z", "+", 7},                   // an escaped quote does not end the word
        {"\"abc\"", "\"", 4},                        // the closing quote of the first word
        {"x>=1", ">=", 1},         {"(a&&b)", "&&", -1}, {"", "+", -1},
    };
    // In "(a+b)+c" the plus at 2 lies inside parentheses, so the one at 5 is found.
    for (const auto& c : cases)
        EXPECT_EQ(find_top_level(QString(c.text), QString(c.what)), c.at) << c.text;
}

TEST(FormulaText, ClosingParenthesis) {
    EXPECT_EQ(closing_parenthesis(u"(a(b)c)d", 0), 6);
    EXPECT_EQ(closing_parenthesis(u"(a(b)c)d", 2), 4);
    // The parenthesis at 2 is quoted, so the match is the one at 4.
    EXPECT_EQ(closing_parenthesis(u"(\")\")", 0), 4);
    EXPECT_EQ(closing_parenthesis(u"((a)", 0), -1);
}

TEST(FormulaText, StripOuterParentheses) {
    EXPECT_EQ(strip_outer_parentheses(u"  ((a = 1))  "), u"a = 1");
    EXPECT_EQ(strip_outer_parentheses(u"( (a) )"), u"a");
    // The first parenthesis closes at 2, before the end, so the two outer ones are not a pair and
    // must stay.
    EXPECT_EQ(strip_outer_parentheses(u"(a)+(b)"), u"(a)+(b)");
    EXPECT_EQ(strip_outer_parentheses(u"(\")\")"), u"\")\"");
    EXPECT_EQ(strip_outer_parentheses(u"((a)"), u"((a)");
    EXPECT_EQ(strip_outer_parentheses(u"()"), u"");
}

TEST(FormulaText, RemoveBlanksKeepsQuotedWords) {
    EXPECT_EQ(remove_blanks(" \"Pag. \" + PAGINA( ) "), "\"Pag. \"+PAGINA()");
    EXPECT_EQ(remove_blanks("COPY( a ,\t1 , 2 )"), "COPY(a,1,2)");
    EXPECT_EQ(remove_blanks("\"a \\\" b\" + c"), "\"a \\\" b\"+c");
    // A word that is never closed keeps its inner blank but loses those at the end.
    EXPECT_EQ(remove_blanks("\"open word  "), "\"open word");
    EXPECT_EQ(trim_blanks(u" \t a b \t"), u"a b");
}

TEST(FormulaText, ReplaceAll) {
    EXPECT_EQ(replace_all("Roma e ROMA", "roma", "Milano", true), "Milano e Milano");
    EXPECT_EQ(replace_all("Roma e ROMA", "roma", "Milano", false), "Roma e ROMA");
    // An empty search text matches nothing and leaves the text as it is.
    EXPECT_EQ(replace_all("abc", "", "x", true), "abc");
    EXPECT_EQ(restore_escaped_quotes(protect_escaped_quotes(u"a\\\"b")), "a\"b");
}

TEST(FormulaText, ParameterEnd) {
    struct {
        const char* text;
        qsizetype at;
    } cases[] = {{"a, b)", 1}, {"f(x, y), z", 7}, {"\"a,b\", c", 5}, {"\"\\\",\", d", 5},
                 {"(a)", -1}, {"a)", 1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(parameter_end(QString::fromUtf8(c.text)), c.at) << c.text;
}

} // namespace
} // namespace morv::test
