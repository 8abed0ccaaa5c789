// Macro declarations at the head of SQL texts.

#include "data/query/sql_macros.h"
#include "support/errors.h"
#include "testkit/param_names.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace morv::test {
namespace {

struct macro_case {
    const char* text;
    const char* expanded;
};

class MacroCases : public ::testing::TestWithParam<macro_case> {};

TEST_P(MacroCases, Expand) {
    EXPECT_EQ(expand_macros(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().expanded));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacroCases,
    ::testing::Values(
        // The longer name is replaced first.
        macro_case{"#A=1\r\n#AB=2\r\nSELECT #AB, #A", "SELECT 2, 1"},
        macro_case{"#AB=2\r\n#A=1\r\nSELECT #A, #AB", "SELECT 1, 2"},
        // Names ignore case; values keep their blanks; blank lines among declarations go.
        macro_case{"\r\n  #tab = clienti \r\n\r\nselect * from #TAB", "select * from  clienti "},
        // The text after the first line stays as written, line ends included.
        macro_case{"#X=1\nSELECT #x\nFROM t\n", "SELECT 1\r\nFROM t\n"},
        // A value that contains its own name is not expanded again.
        macro_case{"#N=#N+1\r\nSELECT #N", "SELECT #N+1"},
        // Everything after the first "=" is the value.
        macro_case{"#COND=a=b\r\nWHERE #COND", "WHERE a=b"}, macro_case{"SELECT 1", "SELECT 1"},
        macro_case{"\r\n\r\nSELECT 1", "SELECT 1"}, macro_case{"#ONLY=1\r\n", ""},
        macro_case{"", ""}),
    input_name<&macro_case::text>());

TEST(Macros, DeclarationWithoutAssignmentIsRefused) {
    try {
        expand_macros(QStringLiteral("#A=1\r\n#B\r\nSELECT #A"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("Dichiarazione di macro priva del segno di assegnazione"));
    }
}

} // namespace
} // namespace morv::test
