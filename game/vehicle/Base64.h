#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), as paint jobs are saved.
class Base64 {
 public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // Nothing for text that is not Base64: a character outside the alphabet, a length that is not
  // a multiple of four, padding anywhere but the end, or stray bits in the last group. ASCII
  // white space is skipped.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace zk
