#pragma once

namespace engine {

// A pixel rectangle: x, y of the top-left corner, width and height.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace engine
