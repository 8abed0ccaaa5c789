/*
 * Checks that NAME=value lines are looked up by name and that one list of them overrides another.
 */
#include "data/connection_params.h"

#include <gtest/gtest.h>

namespace morv {
namespace {

TEST(ConnectionParams, NamesIgnoreCaseAndBlanksAndTheFirstLineWins) {
    const QStringList lines = {"LANGDRIVER=intl", " user name = Mario ", "USER NAME=second",
                               "PASSWORD= keep spaces ", "novalue"};
    // param_value keeps the blanks around the value, and param_text trims them.
    EXPECT_EQ(param_value(lines, "USER NAME").value(), " Mario ");
    EXPECT_EQ(param_text(lines, "User Name"), "Mario");
    EXPECT_EQ(param_value(lines, "password").value(), " keep spaces ");
    EXPECT_FALSE(param_value(lines, "PORT").has_value());
    // A line without an equals sign counts as no parameter.
    EXPECT_FALSE(param_value(lines, "novalue").has_value());
}

TEST(ConnectionParams, OverridesReplaceInPlaceAndNewNamesFollow) {
    const QStringList base = {"SERVER NAME=a", "PORT=1", "DATABASE NAME=x"};
    // "port=2" takes the second place, where "PORT=1" stood, with its own spelling.
    const QStringList merged = merged_params(base, {"port=2", "USER NAME=u"});
    EXPECT_EQ(merged, (QStringList{"SERVER NAME=a", "port=2", "DATABASE NAME=x", "USER NAME=u"}));
}

} // namespace
} // namespace morv
