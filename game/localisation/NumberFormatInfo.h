#pragma once

#include <string>

namespace zk {

// Culture-neutral number formatting with the current language's decimal separator.
struct NumberFormatInfo {
  std::string NumberDecimalSeparator = ".";

  // `value` with exactly `decimals` digits after the separator (no grouping): 12.5 → "12,5".
  std::string Format(double value, int decimals = 1) const;
};

}  // namespace zk
