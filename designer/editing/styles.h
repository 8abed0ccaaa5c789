#pragma once
// Style transfer: a chosen group of attributes of one object copied to the selected
// objects of the current logical page.

#include <cstdint>

namespace morv {

class objs_type;

// The groups of a style, as bits of a mask; 255 is everything.
namespace style_part {
inline constexpr int size = 1;
inline constexpr int font = 2;
inline constexpr int layout = 4; // implies size
inline constexpr int value = 8;
inline constexpr int number_format = 16;
inline constexpr int links = 32;
inline constexpr int visibility = 64;
inline constexpr int everything = 255;
} // namespace style_part

// True when the mask can be applied from the source to the target.
bool style_allowed(const objs_type& target, const objs_type* source, int mask);
// Applies the mask from the source to every selected object other than the source, when
// every selected object allows it; otherwise says that the kinds do not allow it. False
// when nothing was applied.
bool transfer_style(const objs_type* source, int mask);
// True when the mask can be applied from the source to every selected object (what the
// menus enable).
bool style_applies_to_selection(const objs_type* source, int mask);

} // namespace morv
