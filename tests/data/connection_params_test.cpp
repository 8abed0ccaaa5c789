#include "data/connection_params.h"

#include <gtest/gtest.h>

namespace morv {
namespace {

TEST(ConnectionParams, NamesIgnoreCaseAndBlanksAndTheFirstLineWins) {
    const QStringList lines = {"LANGDRIVER=intl", " user name = Mario ", "USER NAME=second",
                               "PASSWORD= keep spaces ", "novalue"};
    EXPECT_EQ(param_value(lines, "USER NAME").value(), " Mario ");
    EXPECT_EQ(param_text(lines, "User Name"), "Mario");
    EXPECT_EQ(param_value(lines, "password").value(), " keep spaces ");
    EXPECT_FALSE(param_value(lines, "PORT").has_value());
    EXPECT_FALSE(param_value(lines, "novalue").has_value());
}

TEST(ConnectionParams, OverridesReplaceInPlaceAndNewNamesFollow) {
    const QStringList base = {"SERVER NAME=a", "PORT=1", "DATABASE NAME=x"};
    const QStringList merged = merged_params(base, {"port=2", "USER NAME=u"});
    EXPECT_EQ(merged, (QStringList{"SERVER NAME=a", "port=2", "DATABASE NAME=x", "USER NAME=u"}));
}

TEST(ConnectionParams, SecretsAreMaskedForDisplay) {
    const QStringList shown = masked_params({"USER NAME=u", "PASSWORD=s3cret", "pwd=x", "PORT=5"});
    EXPECT_EQ(shown, (QStringList{"USER NAME=u", "PASSWORD=********", "pwd=********", "PORT=5"}));
}

TEST(ConnectionParams, SecretsNeverSurviveInAnEngineMessage) {
    const QStringList lines = {"USER NAME=mario", "PASSWORD=Tr0ub4dor;x"};
    struct Case {
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"login failed for Tr0ub4dor;x", "login failed for ********"},
        {"DSN=a;UID=mario;PWD={Tr0ub;x};", "DSN=a;UID=mario;PWD=********;"},
        {"host=h password='p''q' port=1", "host=h password=******** port=1"},
        {"no secret here", "no secret here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(without_secrets(c.message, lines), c.expected) << c.message;
}

} // namespace
} // namespace morv
