/*
 * Covers text formulas: quoted words, variables, formula objects and function calls joined by "+".
 * Values are compared as final text and failures by their exact Italian message, so a changed
 * wording breaks these tests. Check mode and recursion between formula objects are covered too,
 * with the fixture's scripted interaction recording the error shown when nesting goes too deep.
 */
#include "formula_fixture.h"

namespace morv::test {
namespace {

TEST_F(FormulaTest, QuotedWordsNamesAndCallsConcatenate) {
    variable("cliente", "Rossi");
    variable("importo", "12.5", value_types::number);
    the_job().set_current_physical_page(3);
    EXPECT_EQ(value("\"Pag. \" + PAGINA()"), "Pag. 3");
    EXPECT_EQ(value("\"Sig. \"+cliente+\" euro \"+importo"), "Sig. Rossi euro 12.5");
    // Names match whatever their case, since the variable was created as "cliente".
    EXPECT_EQ(value("CLIENTE"), "Rossi");
    EXPECT_EQ(value("\"a\"\r\n+ \"b\""), "ab");
    EXPECT_EQ(value("\"\""), "");
}

TEST_F(FormulaTest, TextFormulaErrors) {
    EXPECT_EQ(failure("\"abc", formula_type::text),
              "Nella formula c'è una virgoletta (carattere \" ) che non è stata chiusa.");
    // Two words side by side without a "+" are an error, not an implied concatenation.
    EXPECT_EQ(failure("\"abc\" \"def\""), "Errore nella formula");
    // Without a type to go by, an unclosed word is not even recognised as a text.
    EXPECT_EQ(failure("\"abc"), "errore durante la valutazione della formula");
    EXPECT_EQ(failure("\"a\" + nessuno", formula_type::text),
              "Il simbolo <nessuno> non è una variabile.\r\n\r\nUna formula di testo può essere "
              "composta da VARIABILI, FORMULE, PAROLE (contenute entro coppie di virgolette) e il "
              "segno di concatenazione '+'.");
    // Spaces and line breaks alone count as an empty formula.
    EXPECT_EQ(failure("   \r\n "),
              "Le formule vuote, come le vuote formule, non sono ammesse.\r\nCi vuole sostanza, "
              "nelle cose; sostanza, ci vuole!");
}

TEST_F(FormulaTest, EscapedQuoteStaysInsideTheWord) {
    EXPECT_EQ(value(R"("disse \"si\" + poi" + "!")"), R"(disse "si" + poi!)");
    // The backslash is not part of the word: a, quote and b make three characters.
    EXPECT_EQ(value(R"(LEN("a\"b"))"), "3");
}

// The object exists, but a fixed text is treated like an unknown symbol.
TEST_F(FormulaTest, FixedTextsCannotBeNamed) {
    fixed_text("titolo");
    EXPECT_TRUE(failure("titolo", formula_type::text).startsWith("Il simbolo <titolo>"));
}

TEST_F(FormulaTest, CheckModeUsesExamplesOrPlaceholders) {
    example("codice", "A-17");
    label_obj& n = example("quantita", "", value_types::number);
    example("nome", "");
    // An example is used when there is one. Otherwise a number gets a sample value and a text its
    // own name, giving "[A-17][sample][nome]", which splits at "][" into the three parts checked
    // below.
    const outcome o = check("\"[\"+codice+\"][\"+quantita+\"][\"+nome+\"]\"");
    ASSERT_TRUE(o.ok) << o;
    const QStringList parts = o.text.split("][");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], "[A-17");
    const int sample = parts[1].toInt();
    EXPECT_GE(sample, 250);
    EXPECT_LE(sample, 50249);
    EXPECT_EQ(parts[2], "nome]");
    // Checking must not mark the object as computed, since its sample is not a real value.
    EXPECT_FALSE(n.computed);
}

TEST_F(FormulaTest, FormulaObjectsComputeWhenNamed) {
    variable("a", "2", value_types::number);
    formula_object("doppio", "a*2", value_types::number);
    formula_object("frase", "\"vale \"+doppio");
    // Naming frase computes doppio, which computes 2*2 = 4, so evaluation follows the references
    // without any prior call.
    EXPECT_EQ(value("frase+\"!\""), "vale 4!");
    EXPECT_EQ(value("doppio+1"), "5");
}

// The formula can never finish, as each level needs giro again. The level limit ends it with an
// error shown to the user and an exception to the caller.
TEST_F(FormulaTest, SelfReferenceStopsAfterTwelveLevels) {
    label_obj& self = formula_object("giro", "\"x\"+giro");
    EXPECT_THROW(self.compute_value(), Abandon);
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().front().caption, "Formula");
    EXPECT_EQ(script().shown().front().text, recursion_message());
    EXPECT_EQ(script().shown().front().icon, Icon::error);
    EXPECT_EQ(objects_manager().nesting_depth, 0);
}

// Neither object names itself, so the limit has to count levels across objects, not within one
// formula.
TEST_F(FormulaTest, IndirectRecursionStopsToo) {
    formula_object("primo", "secondo", value_types::text);
    formula_object("secondo", "primo", value_types::text);
    EXPECT_THROW(eval("primo"), Abandon);
    EXPECT_EQ(script().shown().front().text, recursion_message());
}

} // namespace
} // namespace morv::test
