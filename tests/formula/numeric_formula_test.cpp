/*
 * Exercises numeric formulas from the whole engine down to the bare arithmetic evaluator. Tables
 * of expressions run through eval, which resolves names and turns failures into messages, while
 * compute_arithmetic is called directly to pin down its syntax and limits. Further tests cover how
 * variables, examples and owning objects affect the value, its rounding and the inferred type.
 * Notices shown on the way are read back from the scripted interaction.
 */
#include "formula_fixture.h"

#include "formula/arithmetic.h"

namespace morv::test {
namespace {

// Shared by the test of whole formulas and the test of the evaluator alone, which accept different
// spellings of numbers and operators.
struct arithmetic_case {
    const char* formula;
    const char* value; // nullptr: the computation fails
};

// The operator rules, through numeric formulas on real variables a = 10, b = 4, c = 2.
TEST_F(FormulaTest, OperatorRules) {
    variable("a", "10", value_types::number);
    variable("b", "4", value_types::number);
    variable("c", "2", value_types::number);
    // Equal operators group from the left: 10 / 4 / 2 is 2.5 / 2 = 1.25, where grouping from the
    // right would give 10 / 2 = 5. Results have at most seven decimals in these rows, as 1/3
    // shows. The product 10000000 * 1000000 is 10^13 and fails, while 9999999999999, one less, is
    // accepted.
    const arithmetic_case cases[] = {
        {"10 / 4 / 2", "1.25"},
        {"10 / 4 * 2", "5"},
        {"a/b/c", "1.25"},
        {"a/b*c", "5"},
        {"2 - 3 - 4", "-5"},
        {"2 + 3 * 4", "14"},
        {"-3 + 5", "2"},
        {"(a+b)*c", "28"},
        {"a-(b-c)", "8"},
        {"1/3", "0.3333333"},
        {"2*-3", "-6"},
        {"((((1))))", "1"},
        {"0.5+0.25", "0.75"},
        {"a*b-c*c", "36"},
        {"a-b+c", "8"},
        {"10000000 * 1000000", nullptr},
        {"9999999999999", "9999999999999"},
        {"a/0", nullptr},
        {"(1+2", nullptr},
        {"1+2)", nullptr},
        {"3+", nullptr},
        {"()", nullptr},
    };
    for (const auto& c : cases) {
        const outcome o = eval(c.formula, formula_type::number);
        if (c.value) {
            EXPECT_TRUE(o.ok) << c.formula << ": " << o;
            EXPECT_EQ(o.text, c.value) << c.formula;
        } else {
            EXPECT_FALSE(o.ok) << c.formula << ": " << o;
            // Syntax errors such as "3+" and arithmetic errors such as a/0 share this opening, so
            // callers cannot tell them apart by it.
            EXPECT_TRUE(o.text.startsWith("Errore nel calcolo della formula.\r\n\r\n"))
                << c.formula;
        }
    }
}

TEST_F(FormulaTest, ArithmeticEvaluatorAlone) {
    // The bare evaluator reads a decimal comma, "x" or "X" as times and ":" as divided by. Signs
    // may pile up: --2+1 is 2+1 = 3. The same product written with spaces around the "x" is
    // refused.
    const arithmetic_case cases[] = {
        {"1,5x2", "3"}, {"1,5 x 2", nullptr}, {"9:3", "3"},     {"2X3", "6"},  {"--2+1", "3"},
        {"-+2", "-2"},  {"1e3+1", "1001"},    {"1 2", nullptr}, {"", nullptr}, {"abc", nullptr},
    };
    for (const auto& c : cases) {
        // Failure is an empty optional, so the empty text and "abc" are distinguishable from a
        // result of zero.
        const auto v = compute_arithmetic(c.formula);
        if (c.value) {
            ASSERT_TRUE(v.has_value()) << c.formula;
            EXPECT_EQ(general_number_text(*v), c.value) << c.formula;
        } else {
            EXPECT_FALSE(v.has_value()) << c.formula;
        }
    }
}

TEST_F(FormulaTest, ArithmeticLimits) {
    QString thirty = "1";
    // Twenty-nine additions to the first "1" make thirty terms, the longest sum accepted; one more
    // term is refused below.
    for (int i = 1; i < 30; ++i)
        thirty += "+1";
    EXPECT_EQ(compute_arithmetic(thirty), 30.0);
    EXPECT_FALSE(compute_arithmetic(thirty + "+1").has_value());
    // Twelve levels of parentheses are fine, the thirteenth is refused with a notice.
    EXPECT_EQ(compute_arithmetic(QString(12, '(') + "7" + QString(12, ')')), 7.0);
    // No notice may have appeared so far, so the single one found below belongs to the thirteenth
    // parenthesis.
    EXPECT_TRUE(script().shown().empty());
    EXPECT_FALSE(compute_arithmetic(QString(13, '(') + "7" + QString(13, ')')).has_value());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "formula troppo complessa (ma quanto sei complicato?)");
    EXPECT_EQ(script().shown()[0].caption, "MORVANE");
    // A text longer than the evaluator reads is refused, never cut to a wrong result.
    const QString long_sum = QString("1+").repeated(70) + "1";
    EXPECT_FALSE(compute_arithmetic(long_sum).has_value());
    // The sum is exactly 10^13, the first value out of range, and 1e400 does not fit a double.
    // Both give an empty result rather than an infinity.
    EXPECT_FALSE(compute_arithmetic("5000000000000+5000000000000").has_value());
    EXPECT_FALSE(compute_arithmetic("1e400").has_value());
}

TEST_F(FormulaTest, NumericNamesAndTheirMessages) {
    variable("prezzo", "2.5", value_types::number);
    variable("descrizione", "vite", value_types::text);
    variable("vuoto", "", value_types::number);
    EXPECT_EQ(value("prezzo*4", formula_type::number), "10");
    // An empty numeric variable counts as 0, so the sum is 1.
    EXPECT_EQ(value("vuoto+1", formula_type::number), "1");
    EXPECT_EQ(failure("prezzo*manca", formula_type::number),
              "Il simbolo <manca> non è una variabile.\r\n\r\nUna formula numerica può essere "
              "composta da VARIABILI e FORMULE numeriche, OPERATORI e NUMERI.");
    EXPECT_EQ(failure("descrizione+1", formula_type::number),
              "La variabile <descrizione> non è di tipo numerico e non può essere utilizzata in "
              "una formula numerica.");
    // A name cannot start with a digit. The decimal comma is refused in a formula's own text too,
    // although the bare evaluator reads it.
    EXPECT_EQ(failure("4prezzo", formula_type::number), "Errore nella formula");
    EXPECT_EQ(failure("1,5+1", formula_type::number), "Errore nella formula");
}

// Evaluation goes on after an unreadable value: "n.d." becomes 0 and the result is 1, with one
// notice to the user.
TEST_F(FormulaTest, NumberWithoutNumericValueCountsAsZeroAfterANotice) {
    variable("quantita", "n.d.", value_types::number);
    EXPECT_EQ(value("quantita+1", formula_type::number), "1");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(script().shown()[0].text.contains("non è stato ancora calcolato"));
}

// Check mode works on examples. "1,5" is read with its decimal comma, so peso*2 is 3; a missing
// example is replaced by a sample from 250 to 50249; a non-numeric one fails, where evaluation
// would have counted the value as zero.
TEST_F(FormulaTest, CheckModeNumbers) {
    example("peso", "1,5", value_types::number);
    example("sigla", "ABC", value_types::number);
    example("senza", "", value_types::number);
    EXPECT_EQ(check("peso*2", formula_type::number).text, "3");
    const outcome sampled = check("senza", formula_type::number);
    ASSERT_TRUE(sampled.ok);
    EXPECT_GE(sampled.text.toInt(), 250);
    EXPECT_LE(sampled.text.toInt(), 50249);
    const outcome bad = check("sigla+1", formula_type::number);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.text, "L'oggetto <sigla> ha un valore di esempio non numerico");
}

TEST_F(FormulaTest, OwnerRoundsTheResult) {
    label_obj& terzo = formula_object("terzo", "1/3", value_types::number);
    // Position -2 keeps two decimals, and compute_value applies it: 0.3333333 becomes 0.33. The
    // same formula evaluated without this object keeps its seven decimals.
    terzo.rounding_position = -2;
    EXPECT_EQ(terzo.compute_value(), "0.33");
    EXPECT_EQ(value("1/3", formula_type::number), "0.3333333");
    label_obj& tutto = formula_object("tutto", "2/3", value_types::number);
    // No type is asked for, and the result must still report itself as a number.
    const formula_result r =
        evaluate_formula("2/3", position_of(tutto), formula_type::any, formula_mode::evaluation);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, "0.6666667");
    EXPECT_EQ(r.type, formula_type::number);
}

// The formula "1" is valid in itself; it fails because its owner is a logical object, and the
// message starts with the owner's name so the user can find it.
TEST_F(FormulaTest, OwnerOfAnotherTypeNamesItself) {
    label_obj& logico = formula_object("logico", "1", value_types::logical);
    const formula_result r =
        evaluate_formula("1", position_of(logico), formula_type::any, formula_mode::evaluation);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "logico - errore durante la valutazione della formula");
}

// No type is passed to eval, so literals, variables and function results have to decide it.
// LEN(testo1)+1 is a number although its parameter is a text.
TEST_F(FormulaTest, TypeInference) {
    variable("testo1", "x", value_types::text);
    variable("numero1", "3", value_types::number);
    struct {
        const char* formula;
        int type;
    } cases[] = {
        {"\"a\"+testo1", formula_type::text},
        {"testo1+\"a\"", formula_type::text},
        {"numero1*2", formula_type::number},
        {"-5", formula_type::number},
        {"2.5", formula_type::number},
        {"LEN(testo1)+1", formula_type::number},
        {"COPY(testo1,1,1)", formula_type::text},
        {"testo1", formula_type::text},
    };
    for (const auto& c : cases) {
        const outcome o = eval(c.formula);
        EXPECT_TRUE(o.ok) << c.formula << ": " << o;
        EXPECT_EQ(o.type, c.type) << c.formula;
    }
    // A number literal makes the formula numeric, whose message names the unknown symbol.
    EXPECT_TRUE(failure("ignoto+1").startsWith("Il simbolo <ignoto> non è una variabile."));
    // Two unknown names give no hint of a type, so the message stays general and names neither
    // symbol.
    EXPECT_EQ(failure("ignoto+altro"), "errore durante la valutazione della formula");
}

} // namespace
} // namespace morv::test
