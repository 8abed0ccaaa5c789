#pragma once
// Readable names for the cases of parameterised tests, so that a failure says which case
// failed ("ShorterPageFollowed") instead of "/3". Pass `label_name()` as the last argument
// of INSTANTIATE_TEST_SUITE_P; the labels of one suite must differ (GoogleTest refuses
// duplicates).

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace morv::test {

// Letters and digits of a text; a word after any other character starts with a capital.
// An empty or digit-first result gets the prefix "Case".
std::string param_name_from(const QString& text);

inline QString param_text(const char* text) {
    return QString::fromUtf8(text);
}
inline QString param_text(const QString& text) {
    return text;
}
inline QString param_text(const std::string& text) {
    return QString::fromStdString(text);
}

// Names each case by its member `label`, else its member `name`, else the parameter itself
// when it is a text.
struct label_name {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        const P& p = info.param;
        if constexpr (requires { p.label; })
            return param_name_from(param_text(p.label));
        else if constexpr (requires { p.name; })
            return param_name_from(param_text(p.name));
        else
            return param_name_from(param_text(p));
    }
};

} // namespace morv::test
