#pragma once
// Readable names for the cases of parameterised tests, so that a failure says which case
// failed ("ShorterFollowed", "saldoP1STRINGDOUBLE_6") instead of "/3". Pass one of the
// generators below as the last argument of INSTANTIATE_TEST_SUITE_P; the names of one
// suite must differ (GoogleTest refuses duplicates when the tests start).

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace morv::test {

// The letters and digits of a text. A word after a blank or a sign starts with a capital,
// "-" before a digit reads "Minus", a decimal point between digits becomes "_", a line
// break "_"; a name that would start with a digit or "_" gets the prefix "Case".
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

// For tables of raw input texts (SQL, declarations) that may differ only in signs: the
// input's letters and digits, then the case's position to keep the names apart.
template <auto Member> struct input_name {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return param_name_from(param_text(info.param.*Member)) + "_" + std::to_string(info.index);
    }
};

} // namespace morv::test
