// The type of a formula without owning object comes from the whole expression, and
// finding it runs nothing of the formula.

#include "formula_fixture.h"

namespace morv::test {
namespace {

// Both the text of the result and its type are checked, since a wrongly inferred type can still
// produce a plausible value.
struct inference_case {
    const char* label;
    const char* formula;
    const char* value;
    int type;
};

std::ostream& operator<<(std::ostream& os, const inference_case& c) {
    return os << c.formula;
}

// FormulaTest is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TypeInference : public FormulaTest, public ::testing::WithParamInterface<inference_case> {};

TEST_P(TypeInference, EvaluatesWithTheTypeOfTheWholeExpression) {
    variable("testo1", "x", value_types::text);
    variable("numero1", "3", value_types::number);
    const inference_case& c = GetParam();
    const outcome o = eval(c.formula);
    ASSERT_TRUE(o.ok) << c.formula << ": " << o;
    EXPECT_EQ(o.text, c.value);
    EXPECT_EQ(o.type, c.type);
}

// The first operand alone does not settle the type: numero1+testo1 starts with a number but is the
// text "3x". Numbers compared in an IF's condition do not make it numeric either, as its values
// decide. Between the \# marks the parameter holds quotes and a "+" of its own, and gives "X-".
const inference_case inference_cases[] = {
    {"products_summed", "2*3+4*5", "26", formula_type::number},
    {"parenthesis_first", "(2+3)*4", "20", formula_type::number},
    {"quotient_first", "8/2+1", "5", formula_type::number},
    {"text_of_an_if_on_products", "\"\"+IF(2*3+4*5=26;\"si\";\"no\")", "si", formula_type::text},
    {"if_alone", "IF(numero1>2;\"grande\";\"piccolo\")", "grande", formula_type::text},
    {"numeric_if_plus_one", "IF(numero1>2;10;20)+1", "11", formula_type::number},
    {"sign_first", "-numero1*2", "-6", formula_type::number},
    {"number_then_text_joined", "numero1+testo1", "3x", formula_type::text},
    {"text_function_then_number", "MAIUSCOLO(testo1)+numero1", "X3", formula_type::text},
    {"number_function_times", "LEN(testo1)*4", "4", formula_type::number},
    {"verbatim_parameter", "MAIUSCOLO(\\#testo1+\"-\"\\#)", "X-", formula_type::text},
    {"variable_alone", "numero1", "3", formula_type::number},
    {"number_then_product", "numero1+2*3", "9", formula_type::number},
};

INSTANTIATE_TEST_SUITE_P(Formulas, TypeInference, ::testing::ValuesIn(inference_cases),
                         [](const auto& info) { return std::string(info.param.label); });

// Answers every query with one row and counts the queries.
class counting_queries : public formula_data_port {
public:
    // The counter belongs to the test, which can then read it after handing the port over; it must
    // outlive any query made here.
    explicit counting_queries(int& count) : count_(count) {}
    QString report_database_name() override { return "db_report"; }
    QString section_database_name() override { return "db_report"; }
    query_rows select(const QString&, const QString&) override {
        ++count_;
        // The row carries the running count, so a second query would change the formula's result
        // from "1" to "2" as well as the counter.
        return {{"n"}, {{QString::number(count_)}}};
    }

private:
    int& count_;
};

struct run_once_case {
    const char* label;
    const char* formula;
};

// Runs with no type given, so a query made merely to find the type would be counted too.
class RunsOnce : public FormulaTest, public ::testing::WithParamInterface<run_once_case> {};

TEST_P(RunsOnce, TheArgumentFormulaRunsOncePerUse) {
    int queries = 0;
    set_formula_data_port(std::make_unique<counting_queries>(queries));
    const outcome o = eval(GetParam().formula);
    EXPECT_TRUE(o.ok) << o;
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(o.text, "1");
}

// In the nested row the inner LIST is itself a quoted word, so its quotes are escaped once for the
// formula and again for C++. In the condition row a repeated query could return "2" and turn the
// answer into "no".
const run_once_case run_once_cases[] = {
    {"list", "LIST(\"SELECT n FROM contatore\",\"-\")"},
    {"valuta_formula_of_a_list",
     "VALUTA_FORMULA(\"LIST(\\\"SELECT n FROM contatore\\\",\\\"-\\\")\")"},
    {"list_in_a_condition", "IF(LIST(\"SELECT n FROM contatore\",\"-\")=\"1\";\"1\";\"no\")"},
};

INSTANTIATE_TEST_SUITE_P(Functions, RunsOnce, ::testing::ValuesIn(run_once_cases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace morv::test
