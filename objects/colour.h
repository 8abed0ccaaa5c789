/*
 * Converts between stored colour numbers and Qt colours; bits above the low 24 are ignored when
 * reading and zero when writing.
 */
#pragma once
// Colours as report files store them: 0x00BBGGRR (black 0, white 0xFFFFFF).

#include <QColor>

#include <cstdint>

namespace morv {

using colour_ref = std::uint32_t;

inline constexpr colour_ref colour_black = 0x000000;
inline constexpr colour_ref colour_white = 0xFFFFFF;
inline constexpr colour_ref colour_red = 0x0000FF;
inline constexpr colour_ref colour_green = 0x008000;
inline constexpr colour_ref colour_silver = 0xC0C0C0;

inline QColor to_qcolor(colour_ref c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Alpha is dropped, so a translucent colour comes back opaque.
inline colour_ref to_colour_ref(const QColor& c) {
    return colour_ref(c.red()) | (colour_ref(c.green()) << 8) | (colour_ref(c.blue()) << 16);
}

} // namespace morv
