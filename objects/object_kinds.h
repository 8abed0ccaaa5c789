#pragma once
// The six object kinds, their type names as report files store them, and kind sets:
// a byte in which bit n stands for kind code n.

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace morv {

namespace kind {
inline constexpr int testo = 1;
inline constexpr int variabile = 2;
inline constexpr int formula = 3;
inline constexpr int bitmap = 4;
inline constexpr int rettangolo = 5;
inline constexpr int linea = 6;
} // namespace kind

using kind_set = std::uint8_t;

// The empty set means any kind.
inline constexpr kind_set any_kind = 0;
inline constexpr kind_set variables_and_formulas = 12; // {2, 3}
inline constexpr kind_set frames_and_lines = 96;       // {5, 6}

constexpr kind_set make_kind_set(std::initializer_list<int> kinds) {
    unsigned set = 0;
    for (int k : kinds)
        if (k >= 0 && k <= 7)
            set |= 1u << k;
    return static_cast<kind_set>(set);
}

// True when the kind belongs to the set; every kind belongs to the empty set.
constexpr bool in_kind_set(int k, kind_set set) {
    return set == any_kind || (k >= 0 && k <= 7 && (set & (1u << k)) != 0);
}

constexpr bool is_text_kind(int k) {
    return k >= kind::testo && k <= kind::formula;
}
constexpr bool is_graphic_kind(int k) {
    return k == kind::rettangolo || k == kind::linea;
}

// Position links serve every kind; height and width links only frames and lines.
constexpr bool allows_position_link(int k) {
    return k >= kind::testo && k <= kind::linea;
}
constexpr bool allows_size_links(int k) {
    return is_graphic_kind(k);
}

// "TESTO", "VARIABILE", "FORMULA", "BITMAP", "RETTANGOLO", "LINEA"; empty for other codes.
QString type_name(int k);
// The kind whose type name equals the upper-cased text, 0 when none does.
int kind_of_type_name(const QString& name);

} // namespace morv
