#pragma once
// The one unit factor between the model's centimetres and the devices' densities, which
// are given per inch. Every conversion in the code base goes through it.

namespace morv {

inline constexpr double cm_per_inch = 2.54;

} // namespace morv
