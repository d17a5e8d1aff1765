/*
 * A plain value type of four floats with constexpr helpers. The constructors and the product do
 * not clamp, so values can leave the nominal range.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear RGBA in [0, 1], as materials and renderers take it.
struct Color {
  // The default is opaque white, which leaves another colour unchanged when multiplied with it.
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // Divides by 255 without any gamma conversion: 128 becomes about 0.502.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                   std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Compares floats exactly, so colours that differ by rounding are unequal.
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace engine
