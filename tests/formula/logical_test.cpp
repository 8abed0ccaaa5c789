/*
 * Evaluates logical expressions by themselves, as the first part of IF and as the print condition
 * of an object. An expression compares two formulas or joins comparisons with && and ||, and its
 * result carries a success flag, a truth value and a message. Evaluation mode works with the
 * values of the variables; check mode uses example values and looks at both sides and both IF
 * values, whatever the condition gives.
 */
#include "formula_fixture.h"

namespace morv::test {
namespace {

// Texts compare without regard to case, and numbers that differ by as little as 0.000000001 count
// as equal, so = holds and <> does not. Either side may be a whole formula, such as x+1 or
// LEN(nome).
TEST_F(FormulaTest, ComparisonsOfNumbersAndTexts) {
    variable("x", "5", value_types::number);
    variable("nome", "Rossi");
    struct {
        const char* expression;
        bool value;
    } cases[] = {
        {"x = 5", true},
        {"x <> 5", false},
        {"x != 4", true},
        {"x >= 5", true},
        {"x <= 4", false},
        {"x < 6", true},
        {"x > 6", false},
        {"\"abc\" = \"ABC\"", true},
        {"1.000000001 = 1", true},
        {"1.000000001 <> 1", false},
        {"nome = \"rossi\"", true},
        {"nome < \"Verdi\"", true},
        {"(x = 5)", true},
        {"((x=5) && (nome=\"ROSSI\"))", true},
        {"x+1 = 6", true},
        {"LEN(nome) = 5", true},
    };
    for (const auto& c : cases) {
        const condition_result r = condition(c.expression);
        EXPECT_TRUE(r.ok) << c.expression << ": " << r.message.toStdString();
        EXPECT_EQ(r.value, c.value) << c.expression;
    }
}

// The precedence is the reverse of that in C++, so mixed expressions must not be read or rewritten
// by C++ rules.
TEST_F(FormulaTest, AndBindsMoreLooselyThanOr) {
    variable("a", "1", value_types::number);
    variable("b", "0", value_types::number);
    variable("c", "0", value_types::number);
    // a = 1 || b = 2 && c = 3 means (a = 1 || b = 2) && c = 3.
    EXPECT_FALSE(condition("a = 1 || b = 2 && c = 3").value);
    // Parentheses bring back the other grouping: a = 1 decides alone and the result is true, where
    // the same terms without them gave false.
    EXPECT_TRUE(condition("a = 1 || (b = 2 && c = 3)").value);
    // a = 1 && b = 2 || c = 0 means a = 1 && (b = 2 || c = 0).
    EXPECT_TRUE(condition("a = 1 && b = 2 || c = 0").value);
    // This case tells the two precedences apart: a = 2 is false and settles the &&, while C++
    // grouping would give true through c = 0.
    EXPECT_FALSE(condition("a = 2 && b = 0 || c = 0").value);
}

TEST_F(FormulaTest, ShortCircuitSkipsTheRightSide) {
    variable("zero", "0", value_types::number);
    // The right side would fail: it is not evaluated once the left side decides.
    EXPECT_TRUE(condition("zero = 0 || manca = 1").ok);
    EXPECT_TRUE(condition("zero = 0 || manca = 1").value);
    EXPECT_TRUE(condition("zero = 1 && manca = 1").ok);
    EXPECT_FALSE(condition("zero = 1 && manca = 1").value);
    // Check mode evaluates both sides and calls the whole true.
    EXPECT_FALSE(condition("zero = 0 || manca = 1", true).ok);
    // With the example value 7 both comparisons are false, so the true result below can come only
    // from check mode.
    example("e", "7", value_types::number);
    const condition_result checked = condition("e = 1 && e = 2", true);
    EXPECT_TRUE(checked.ok);
    EXPECT_TRUE(checked.value);
}

// Messages end with the expression concerned, and an error inside a term is wrapped in a text that
// says which of the two terms failed.
TEST_F(FormulaTest, LogicalExpressionMessages) {
    variable("x", "5", value_types::number);
    variable("t", "abc");
    EXPECT_EQ(condition("x").message,
              "manca l'operatore di confronto nella espressione logica\r\n\r\nx");
    EXPECT_EQ(condition("manca = 1").message,
              "errore nel primo termine dell'espressione logica:\r\n\r\nerrore durante la "
              "valutazione della formula\r\n\r\nmanca = 1");
    EXPECT_TRUE(condition("1 = manca")
                    .message.startsWith("errore nel secondo termine dell'espressione logica:"));
    EXPECT_EQ(condition("x = t").message,
              "gli argomenti dell'espressione logica non sono compatibili\r\n\r\nx = t");
}

TEST_F(FormulaTest, IfChoosesItsValue) {
    variable("x", "5", value_types::number);
    EXPECT_EQ(value("IF( x>0 ; \"si\" ; \"no\" )"), "si");
    EXPECT_EQ(value("if(x<0;\"si\";\"no\")+\"!\""), "no!");
    // x is 5, so the IF yields 10 and the sum around it 11: the call is one term of a larger
    // formula.
    EXPECT_EQ(value("IF(x>0;x*2;0)+1", formula_type::number), "11");
    EXPECT_EQ(value("\"valore: \"+IF(x=5;STRING(x);\"altro\")"), "valore: 5");
    EXPECT_EQ(eval("IF(x>0;1;2)").type, formula_type::number);
    // Although check mode takes the condition as true, the text is that of the second value, so
    // nothing should rely on which value a check returns.
    const outcome checked = check("IF( x>0 ; \"si\" ; \"no\" )");
    EXPECT_TRUE(checked.ok);
    EXPECT_EQ(checked.text, "no");
}

TEST_F(FormulaTest, IfMessages) {
    example("x", "5", value_types::number);
    // Ends the messages about the form of an IF or the types of its values.
    const QString syntax =
        "\r\n\r\nsintassi IF:\r\n\r\nIF( espressione ; VALORE se vero ; VALORE se falso )";
    // Only a numeric formula expects a type from its calls.
    EXPECT_EQ(check("IF(x>0;\"si\";\"no\")", formula_type::number).text,
              "IF(x>0;\"si\";\"no\")\r\n\r\nIF: il risultato della formula è incompatibile "
              "con il tipo della formula" +
                  syntax);
    // The types of both values are compared in check mode, even though only one of them would be
    // used in a print.
    EXPECT_EQ(check("IF(x>0;\"si\";1)", formula_type::text).text,
              "IF(x>0;\"si\";1)\r\n\r\nIF: i valori da restituire in funzione del valore del "
              "predicato devono essere dello stesso tipo" +
                  syntax);
    EXPECT_EQ(check("IF(x>0;\"si\"", formula_type::text).text,
              "IF(x>0;\"si\"\r\n\r\nIF: parentesi non chiusa" + syntax);
    EXPECT_EQ(check("IF(x>0;\"si\")", formula_type::text).text,
              "IF(x>0;\"si\")\r\n\r\nIF: manca un punto e virgola" + syntax);
    // A failing value brings its own message, without the syntax help.
    variable("y", "5", value_types::number);
    EXPECT_EQ(eval("IF(y>0;manca;\"no\")", formula_type::text).text,
              "errore durante la valutazione della formula");
}

TEST_F(FormulaTest, PrintIfConditionOfAnObject) {
    variable("totale", "0", value_types::number);
    label_obj& riga = variable("riga", "x");
    riga.common.print_if = "totale > 0";
    EXPECT_FALSE(objects_manager().print_if(riga));
    riga.common.print_if = "totale = 0";
    EXPECT_TRUE(objects_manager().print_if(riga));
    // A condition without a comparison cannot be evaluated; the object is then not printed, and a
    // box names it in its caption.
    riga.common.print_if = "totale";
    EXPECT_FALSE(objects_manager().print_if(riga));
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().caption, "STAMPA SE ... - riga");
}

} // namespace
} // namespace morv::test
