/*
 * Formats through std::to_chars, which ignores the C locale and writes a dot, and then swaps that
 * dot for the language's separator.
 */
#include "game/localisation/NumberFormatInfo.h"

#include <charconv>
#include <cmath>

namespace zk {

std::string NumberFormatInfo::Format(double value, int decimals) const {
  // NaN and infinities are shown as zero.
  if (!std::isfinite(value)) value = 0.0;
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  char buffer[64];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A value too long for the buffer is shown as "0".
  std::string out = r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string("0");
  // For example, -0.04 with one decimal is written as "-0.0" and becomes "0.0".
  if (out == "-0" || out.find_first_not_of("-0.") == std::string::npos) {
    // No "-0.0" for a value that rounds to zero.
    if (!out.empty() && out.front() == '-') out.erase(0, 1);
  }
  const std::size_t dot = out.find('.');
  if (dot != std::string::npos) out.replace(dot, 1, NumberDecimalSeparator);
  return out;
}

}  // namespace zk
