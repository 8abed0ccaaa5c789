#pragma once
// Whole numbers in Italian words, written without blanks: 21 "ventuno", 1000 "mille",
// 2000000 "duemilioni", -3 "-tre".

#include <QString>

#include <cstdint>

namespace morv {

// Every 64-bit integer; a billions group of 1000 or more is itself written in words
// ("millemiliardi").
QString number_in_words(std::int64_t n);

} // namespace morv
