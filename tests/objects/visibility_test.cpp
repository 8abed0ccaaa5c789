#include "objects_fixture.h"

#include "objects/visibility.h"

namespace morv::test {
namespace {

class Visibility : public ObjectsTest {
protected:
    // Logical page 2 of the last run covered physical pages 4..6; page 1 had three.
    void SetUp() override {
        ObjectsTest::SetUp();
        g->logical_page_count = 2;
        logical_page(1).physical_page_count = 3;
        logical_page(2).physical_page_count = 3;
        g->select_logical_page(2, false, false);
        // A main record starts on 4 and ends on 5; the next one starts and ends on 6.
        page().mark_record_start(4, 4);
        page().mark_record_end(5, 4);
        page().mark_record_start(6, 4);
        page().mark_record_end(6, 4);
    }
    bool hides(int rule, int p, bool printing = true, int first = 0, int last = 0, int s = 1) {
        return objects_manager().visibility_hides(rule, p, printing, first, last, s);
    }
};

TEST_F(Visibility, TextsAndCodes) {
    EXPECT_EQ(visibility_rule_texts().size(), 10);
    EXPECT_EQ(visibility_rule_of_text("Mostra sempre"), 0);
    EXPECT_EQ(visibility_rule_of_text("Nascondi sull'ultima pagina del record"), 9);
    EXPECT_EQ(visibility_rule_of_text("Mostra solo sulla 1.a pagina fisica della pagina logica"),
              2);
    EXPECT_EQ(visibility_rule_of_text("nulla"), 0);
    EXPECT_EQ(visibility_rules_offered(1).size(), 10);
    EXPECT_EQ(visibility_rules_offered(2), QList<int>({0, 1, 6, 7, 8, 9}));
}

TEST_F(Visibility, InTheDesignerOnlyRuleOneHides) {
    for (int rule = 0; rule <= 9; ++rule) {
        EXPECT_EQ(hides(rule, 0, false), rule == 1) << rule;
        EXPECT_EQ(hides(rule, 5, true, 0, 0, 0), rule == 1) << rule;
    }
}

TEST_F(Visibility, RulesOfSectionOneOnEachPhysicalPage) {
    // Expected "hidden" on pages 4, 5, 6 for each rule.
    const bool table[10][3] = {
        {false, false, false}, // 0 always shown
        {true, true, true},    // 1 always hidden
        {false, true, true},   // 2 only on the first page of the logical page
        {true, true, false},   // 3 only on its last page
        {true, false, false},  // 4 hidden on its first page
        {false, false, true},  // 5 hidden on its last page
        {false, true, false},  // 6 only where a record starts
        {true, false, true},   // 7 hidden where a record starts
        {true, false, false},  // 8 only where a record ends
        {false, true, true},   // 9 hidden where a record ends
    };
    for (int rule = 0; rule <= 9; ++rule)
        for (int p = 4; p <= 6; ++p)
            EXPECT_EQ(hides(rule, p, true, 0, 5), table[rule][p - 4])
                << "rule " << rule << " page " << p;
}

TEST_F(Visibility, RecordPagesOfDeeperSections) {
    // A record of section 2 placed from page 4 to page 5.
    EXPECT_FALSE(hides(6, 4, true, 4, 5, 2));
    EXPECT_TRUE(hides(6, 5, true, 4, 5, 2));
    EXPECT_TRUE(hides(7, 4, true, 4, 5, 2));
    EXPECT_FALSE(hides(7, 5, true, 4, 5, 2));
    EXPECT_TRUE(hides(8, 4, true, 4, 5, 2));
    EXPECT_FALSE(hides(8, 5, true, 4, 5, 2));
    EXPECT_FALSE(hides(9, 4, true, 4, 5, 2));
    EXPECT_TRUE(hides(9, 5, true, 4, 5, 2));
    // Not determined yet: nothing hides.
    EXPECT_FALSE(hides(6, 5, true, 0, 0, 2));
    EXPECT_FALSE(hides(7, 5, true, 0, 0, 2));
    EXPECT_FALSE(hides(8, 4, true, 4, 0, 2));
    EXPECT_FALSE(hides(8, 4, true, 0, 0, 1));
    EXPECT_FALSE(hides(9, 4, false, 4, 0, 2));
}

TEST_F(Visibility, UnknownRuleIsAProgrammingError) {
    EXPECT_THROW(hides(10, 4), Error);
}

TEST_F(Visibility, HiddenObjectsInTheDesigner) {
    label_obj& t = make_text(kind::testo, "nascosto");
    t.font_colour = 0x123456;
    t.set_visibility_rule(1);
    EXPECT_FALSE(t.visible);
    EXPECT_EQ(t.shown_font_colour, colour_silver);
    t.set_visibility_rule(0);
    EXPECT_TRUE(t.visible);
    EXPECT_EQ(t.shown_font_colour, 0x123456u);
    g->show_hidden_objects = true;
    t.set_visibility_rule(1);
    EXPECT_TRUE(t.visible);
}

TEST_F(Visibility, PrintIfConditionDecidesAndReportsFailures) {
    objs_type& frame = make(kind::rettangolo);
    EXPECT_TRUE(objects_manager().print_if(frame));
    frame.common.print_if = "a>1";
    formulas->conditions["a>1"] = condition_is(false);
    EXPECT_FALSE(objects_manager().print_if(frame));
    formulas->conditions["a>1"] = condition_is(true);
    EXPECT_TRUE(objects_manager().print_if(frame));
    frame.common.print_if = "a>";
    EXPECT_FALSE(objects_manager().print_if(frame));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "STAMPA SE ... - RECT_01");
    EXPECT_EQ(script().shown()[0].text, "Errore nella formula");

    QString condition = "  a>  ";
    EXPECT_FALSE(objects_manager().check_print_if(condition));
    EXPECT_EQ(condition, "a>");
    EXPECT_EQ(script().shown().back().caption, "STAMPA SE ...");
}

TEST_F(Visibility, AskIfOnlyForRuntimeQuestions) {
    label_obj& v = make_text(kind::variabile, "anno");
    v.ask_if = "x=1";
    EXPECT_FALSE(objects_manager().ask_if(v));
    v.runtime_question = true;
    v.ask_if.clear();
    EXPECT_TRUE(objects_manager().ask_if(v));
    v.ask_if = "x=1";
    formulas->conditions["x=1"] = condition_is(false);
    EXPECT_FALSE(objects_manager().ask_if(v));
    v.ask_if = "x=";
    EXPECT_FALSE(objects_manager().ask_if(v));
    EXPECT_EQ(script().shown().back().caption, "Domanda a runtime se ...");
}

} // namespace
} // namespace morv::test
