// Colours as 32-bit ARGB ints: alpha in bits 24-31, then red, green, blue (not premultiplied).
#pragma once

#include <cstdint>

namespace vexnor {

using ArgbColor = std::uint32_t;

namespace argb {

constexpr ArgbColor make(int alpha, int red, int green, int blue) {
  return (static_cast<ArgbColor>(alpha & 0xFF) << 24) | (static_cast<ArgbColor>(red & 0xFF) << 16) |
         (static_cast<ArgbColor>(green & 0xFF) << 8) | static_cast<ArgbColor>(blue & 0xFF);
}
constexpr int alpha(ArgbColor c) { return static_cast<int>((c >> 24) & 0xFF); }
constexpr int red(ArgbColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int green(ArgbColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue(ArgbColor c) { return static_cast<int>(c & 0xFF); }

inline constexpr ArgbColor kBlack = 0xFF000000;
inline constexpr ArgbColor kWhite = 0xFFFFFFFF;
inline constexpr ArgbColor kTransparent = 0x00000000;

}  // namespace argb
}  // namespace vexnor
