#pragma once

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

// std::stable_sort takes a temporary buffer from the heap on every call. Lists sorted every
// frame or step are short (ray hits, bodies), so they are sorted in place by insertion, which
// keeps equal elements in order just the same; long lists still go to std::stable_sort.
template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  if (std::distance(first, last) > 256) {
    std::stable_sort(first, last, less);
    return;
  }
  for (It i = first; i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace engine
