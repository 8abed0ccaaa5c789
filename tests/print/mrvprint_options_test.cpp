// The print host's command line.

#include "apps/mrvprint/options.h"

#include <gtest/gtest.h>

namespace morv::test {
namespace {

struct assignment_case {
    const char* label;
    const char* argument;
    const char* name;
    const char* value;
};

class MrvprintVariableOption : public ::testing::TestWithParam<assignment_case> {};

TEST_P(MrvprintVariableOption, TheValueIsEverythingAfterTheFirstEqualsSign) {
    const assignment_case& c = GetParam();
    QString problem;
    const auto o = mrvprint::parse({"-s", c.argument, "fatture"}, problem);
    ASSERT_TRUE(o.has_value()) << problem.toStdString();
    ASSERT_EQ(o->variables.size(), 1u);
    EXPECT_EQ(o->variables[0].first, c.name);
    EXPECT_EQ(o->variables[0].second, c.value);
    EXPECT_EQ(o->report, "fatture");
}

const assignment_case assignment_cases[] = {
    {"plain", "NOTA=ciao", "NOTA", "ciao"},
    {"second_equals_kept", "FILTRO=a=b", "FILTRO", "a=b"},
    {"equals_at_the_end_kept", "FILTRO=x>=", "FILTRO", "x>="},
    {"empty_value", "NOTA=", "NOTA", ""},
    {"sql_condition", "WHERE=id = 3 AND nome = 'a=b'", "WHERE", "id = 3 AND nome = 'a=b'"},
};

INSTANTIATE_TEST_SUITE_P(Assignments, MrvprintVariableOption, ::testing::ValuesIn(assignment_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MrvprintOptions, AVariableWithoutNameOrEqualsSignIsRefused) {
    for (const char* bad : {"NOTA", "=x"}) {
        QString problem;
        EXPECT_FALSE(mrvprint::parse({"-s", bad, "fatture"}, problem).has_value()) << bad;
        EXPECT_EQ(problem, QStringLiteral("variabile senza valore: ") + bad);
    }
}

} // namespace
} // namespace morv::test
