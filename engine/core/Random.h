#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// The one shared, seedable random stream (xoshiro128**), identical on every platform.
class Random {
 public:
  struct State {
    std::uint32_t s[4];
  };

  static void InitState(std::uint32_t seed);
  static State state();
  static void SetState(const State& value);

  // [min, max): the upper bound is never returned; an empty range returns min.
  static int Range(int min, int max);
  // [min, max]: both bounds can be returned.
  static float Range(float min, float max);
  // [0, 1] inclusive.
  static float value();
  static glm::vec2 insideUnitCircle();
  static std::uint32_t NextUInt();
};

}  // namespace engine
