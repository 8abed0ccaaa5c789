// The runtime library's own rules that need no host: the name a browse gives back, the
// value of a list variable, and the signature.

#include "runtime/job_settings.h"
#include "runtime/report_info.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace morv::rt {
namespace {

struct browse_case {
    const char* chosen;
    // Folders are separated by semicolons. Case, a drive letter, backslashes and a closing slash
    // make no difference to the match.
    const char* search_path;
    // The cut comes before the folder and the extension are removed: "/reports/fatture.mrv" has 20
    // characters, 18 leave "/reports/fatture.m", and without the folder that is "fatture.m", whose
    // ending is no longer .mrv.
    int max_length;
    const char* name;
};

TEST(BrowsedName, FollowsTheSearchPathItWasChosenOn) {
    const browse_case cases[] = {
        {"/REPORTS/Sub/Fatture.MRV", "C:\\REPORTS", 255, "sub/fatture"},
        {"/reports/Sub/Fatture.MRV", "/altro;/REPORTS/", 255, "sub/fatture"},
        {"/altrove/Fatture.mrv", "/reports", 255, "/altrove/fatture"},
        {"/reports/Fatture.txt", "/reports", 255, "fatture.txt"},
        {"/reports/Fatture.MRV", "/reports", 18, "fatture.m"},
    };
    for (const browse_case& c : cases)
        EXPECT_EQ(browsed_name(QString::fromUtf8(c.chosen), QString::fromUtf8(c.search_path),
                               c.max_length),
                  QString::fromUtf8(c.name))
            << c.chosen;
}

TEST(ListValue, JoinsTheItemsOrTakesTheDefaultsFirst30Characters) {
    EXPECT_EQ(list_value(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                         QStringLiteral("X")),
              QStringLiteral("a,b,c"));
    // An empty list and no list at all both fall back to the default; here it is shorter than 30
    // characters and stays whole.
    EXPECT_EQ(list_value(QStringList{}, QStringLiteral("X")), QStringLiteral("X"));
    EXPECT_EQ(list_value(std::nullopt, QString(40, QLatin1Char('d'))),
              QString(30, QLatin1Char('d')));
}

} // namespace
} // namespace morv::rt
