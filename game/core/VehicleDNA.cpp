/*
 * Checks that a saved vehicle names its required parts, by decoding each id from UTF-8 one code
 * point at a time and stopping at the first that is not white space. An empty text never enters
 * the loop and so counts as blank.
 */
#include "game/core/VehicleDNA.h"

#include <cstdint>

namespace zk {

namespace {

bool IsWhiteSpaceCodePoint(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

bool IsNullOrWhiteSpace(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::uint32_t c = 0;
    std::size_t len = 0;
    if (b0 < 0x80) {
      c = b0;
      len = 1;
    } else if ((b0 & 0xE0) == 0xC0) {
      c = b0 & 0x1F;
      len = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
      c = b0 & 0x0F;
      len = 3;
    } else {
      return false;  // 4-byte sequences hold no white space; invalid bytes are not white space
    }
    // A sequence cut off by the end of the text is invalid, and reading on would pass the end.
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 80 83 gives 0x2, then 0x80, then 0x2003, which is
      // white space.
      c = (c << 6) | (b & 0x3F);
    }
    // Without this C0 A0 would decode to 0x20 and pass as a space.
    if ((len == 2 && c < 0x80) || (len == 3 && c < 0x800)) return false;  // overlong: invalid
    if (!IsWhiteSpaceCodePoint(c)) return false;
    i += len;
  }
  return true;
}

bool IsNullOrWhiteSpace(const std::optional<std::string>& text) {
  return !text || IsNullOrWhiteSpace(std::string_view(*text));
}

bool VehicleDNA::IsValid() const {
  return !IsNullOrWhiteSpace(teamId) && !IsNullOrWhiteSpace(bodyId) &&
         !IsNullOrWhiteSpace(wheelFrontId) && !IsNullOrWhiteSpace(wheelBackId) &&
         !IsNullOrWhiteSpace(helmetId);
}

}  // namespace zk
