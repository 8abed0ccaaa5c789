#include "verbs.h"

#include <array>

namespace morv::tool {

namespace {
// New verbs are one line here and a file of their own.
constexpr std::array verb_table{
    Verb{"printers", "[--json]", "le stampanti con carta, risoluzioni e cassetti", &printers_verb},
};
} // namespace

std::span<const Verb> verbs() {
    return verb_table;
}

} // namespace morv::tool
