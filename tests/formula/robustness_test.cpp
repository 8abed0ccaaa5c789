/*
 * Pushes the formula engine to its extremes: a locale with a decimal comma, texts of about a
 * million characters, deep nesting and numbers out of range. Such input must end in a value, a
 * failed outcome with a message or one of the engine's exceptions, and each test fixes which of
 * these applies. After an abandoned evaluation the shared nesting counter has to be back at zero.
 */
#include "formula_fixture.h"

#include <clocale>

namespace morv::test {
namespace {

// Tests divide this by roughly the length of the repeated piece, which keeps the generated texts
// near a million characters.
constexpr int huge = 1000000;

TEST_F(FormulaTest, RunsUnderTheLocaleItWasGiven) {
    const QByteArray wanted = qgetenv("LC_ALL");
    // When the run asks for an Italian locale, this confirms that it took effect; otherwise the
    // checks below would prove nothing about the comma.
    if (wanted.startsWith("it_IT")) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    variable("prezzo", "1.5", value_types::number);
    EXPECT_EQ(value("prezzo*3", formula_type::number), "4.5");
    // NUMERO reads both decimal signs, so the sum is 2.25 + 0.25.
    EXPECT_EQ(value("NUMERO(\"2,25\")+NUMERO(\"0.25\")", formula_type::number), "2.5");
    EXPECT_EQ(value("\"\"+STRING(1/4)", formula_type::text), "0.25");
    EXPECT_EQ(value("ABS(0-0.5)", formula_type::number), "0.5");
}

TEST_F(FormulaTest, HugeFormulasEndWithAMessage) {
    variable("a", "x");
    // A million characters of concatenation is simply long.
    const QString words = QString("\"ab\"+").repeated(huge / 5) + "\"!\"";
    const outcome concatenated = eval(words, formula_type::text);
    EXPECT_TRUE(concatenated.ok);
    // The 200000 copies of "ab" give 400000 characters and the "!" one more.
    EXPECT_EQ(concatenated.text.size(), 2 * (huge / 5) + 1);
    EXPECT_EQ(eval(QString("a+").repeated(huge / 2) + "a", formula_type::text).text.size(),
              huge / 2 + 1);
    // Too long for the arithmetic evaluator.
    const outcome sum = eval(QString("1+").repeated(huge / 2) + "1", formula_type::number);
    EXPECT_FALSE(sum.ok);
    EXPECT_TRUE(sum.text.startsWith("Errore nel calcolo della formula."));
    // Unbalanced, unclosed, or one long name.
    EXPECT_FALSE(eval(QString(huge, '('), formula_type::number).ok);
    EXPECT_FALSE(eval(QString(huge, ')'), formula_type::number).ok);
    EXPECT_FALSE(eval("\"" + QString(huge, 'x'), formula_type::text).ok);
    EXPECT_FALSE(eval(QString(huge, 'x'), formula_type::text).ok);
    EXPECT_FALSE(eval("LEN(" + QString(huge, 'x'), formula_type::number).ok);
    // Unclosed nested LEN calls recurse until the level limit abandons the evaluation by
    // exception, whereas the nested IF calls below return a failed outcome.
    EXPECT_THROW(eval(QString("LEN(").repeated(huge / 4), formula_type::number), Abandon);
    EXPECT_FALSE(eval(QString("IF(").repeated(huge / 3), formula_type::text).ok);
    EXPECT_FALSE(eval(QString(huge, '"'), formula_type::text).ok);
    EXPECT_FALSE(eval(QString(huge, '+'), formula_type::number).ok);
}

TEST_F(FormulaTest, DeepNestingStopsWithTheRecursionMessage) {
    QString nested = "\"x\"";
    for (int i = 0; i < 20; ++i)
        nested = "COPY(" + nested + ",1,1)";
    EXPECT_THROW(eval(nested, formula_type::text), Abandon);
    EXPECT_EQ(script().shown().front().text, recursion_message());
    // The exception must unwind every level it counted, or later formulas would start with fewer
    // levels left.
    EXPECT_EQ(objects_manager().nesting_depth, 0);
    // Eleven nested calls and the formula itself fit in twelve levels.
    script().clear_shown();
    QString fits = "\"x\"";
    for (int i = 0; i < 11; ++i)
        fits = "COPY(" + fits + ",1,1)";
    EXPECT_EQ(value(fits, formula_type::text), "x");
}

TEST_F(FormulaTest, LongAndDeepLogicalExpressions) {
    variable("a", "1", value_types::number);
    // A long chain costs no stack.
    const QString chain = QString("a=1&&").repeated(huge / 6) + "a=1";
    EXPECT_TRUE(condition(chain).value);
    // Just the last comparison is true, so the chain has to be followed to its end.
    EXPECT_TRUE(condition(QString("a=2||").repeated(huge / 6) + "a=1").value);
    // Deep parentheses around a left side are refused with a message.
    const QString deep = QString(huge / 10, '(') + "a=1" + QString(huge / 10, ')');
    // Parentheses that merely wrap one expression are accepted even 100000 deep. The loop below
    // instead adds an && inside and outside each pair, so the left side is a real subexpression at
    // each of 200 levels.
    EXPECT_TRUE(condition(deep).value);
    QString left = "a=1";
    for (int i = 0; i < 200; ++i)
        left = "(" + left + "&&a=1)&&a=1";
    const condition_result r = condition(left);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("espressione logica troppo complessa"));
    EXPECT_FALSE(condition(QString(huge, '(')).ok);
    EXPECT_FALSE(condition(QString("&&").repeated(huge / 2)).ok);
}

TEST_F(FormulaTest, DivisionByZeroAndOverflowFail) {
    variable("zero", "0", value_types::number);
    // The product of the two eight-digit numbers is near 10^16, beyond the formula range, and the
    // last one overflows a double.
    for (const char* formula :
         {"1/zero", "1/(zero*5)", "99999999*99999999", "NUMERO(\"1e308\")*NUMERO(\"1e308\")"}) {
        const outcome o = eval(formula, formula_type::number);
        EXPECT_FALSE(o.ok) << formula;
        EXPECT_TRUE(o.text.startsWith("Errore nel calcolo della formula.\r\n\r\n")) << formula;
    }
    // A zero divisor in MOD and extreme positions in ROUND still give a result, unlike the "/"
    // operator above.
    for (const char* formula : {"MOD(5,zero)", "ROUND(1,999999999)", "ROUND(1,0-999999999)"})
        EXPECT_TRUE(eval(formula, formula_type::text).ok) << formula;
    // An excessive width in ZERI throws Error instead of returning a failed outcome, so callers
    // must handle both.
    EXPECT_THROW(eval("ZERI(1,99999999)", formula_type::text), Error);
    EXPECT_FALSE(eval("PUNTATO(NUMERO(\"1e300\"))", formula_type::text).ok);
}

} // namespace
} // namespace morv::test
