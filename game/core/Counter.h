#pragma once

#include <climits>

namespace zk {

// Counters stop at the largest int instead of wrapping to negative numbers, which would be saved
// and shown as such.
inline void CountOne(int& counter) {
  if (counter < INT_MAX) ++counter;
}

// `value` + `amount`, held within [0, INT_MAX].
inline int AddClamped(int value, int amount) {
  const long long sum = static_cast<long long>(value) + amount;
  return sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace zk
