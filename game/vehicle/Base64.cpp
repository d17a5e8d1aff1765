/*
 * Converts bytes to Base64 text and back. Encode packs three bytes into 24 bits and writes them as
 * four 6-bit characters, padding the last group with "=". Decode reverses this through a lookup
 * table built at compile time from the same alphabet. It skips whitespace but rejects any other
 * deviation with nullopt, while empty text gives an empty vector.
 */
#include "game/vehicle/Base64.h"

#include <array>

namespace zk {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeTable() {
  std::array<std::int8_t, 256> t{};
  for (auto& e : t) e = -1;
  // Stops at 64 to leave out the terminating zero of kAlphabet; characters outside the alphabet
  // keep -1.
  for (int i = 0; i < 64; ++i)
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto kTable = MakeTable();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Bytes 1, 2, 3 give 0x010203, which splits into 0, 16, 8, 3 and is written "AQID".
    const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // One byte fills two characters, the second padded with zero bits: byte 1 becomes "AQ==".
    const std::uint32_t n = bytes[i] << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int count = 0;    // characters of the current group
  int padding = 0;  // "=" seen
  for (char c : text) {
    if (IsSpace(c)) continue;
    if (c == '=') {
      // Padding only in the last two places of a group.
      if (count < 2) return std::nullopt;
      ++padding;
      ++count;
      // Padding shifts in zero bits, so the bytes sit at the same places as in a full group.
      group <<= 6;
    } else {
      if (padding > 0) return std::nullopt;  // data after padding
      // The cast keeps characters above 127 from becoming a negative index.
      const std::int8_t value = kTable[static_cast<unsigned char>(c)];
      if (value < 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
      ++count;
    }
    if (count == 4) {
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      // One "=" means two bytes and two mean one. In "AR==" the byte is 1 but the bits 0x1000 are
      // left over, so the check below rejects it.
      if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
      if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
      // Bits that padding leaves unused must be zero (one text per byte sequence).
      if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0))
        return std::nullopt;
      if (padding > 0) {
        // With count at -1 a further "=" fails the count test and further data fails the padding
        // test, so only whitespace may follow.
        count = -1;  // the group that carries padding is the last
        continue;
      }
      group = 0;
      count = 0;
    }
  }
  // An unfinished group is an error: "AQI" without its "=" is rejected.
  if (count != 0 && count != -1) return std::nullopt;
  return out;
}

}  // namespace zk
