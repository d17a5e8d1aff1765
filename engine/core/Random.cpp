/*
 * Produces random numbers from one shared four-word state. Integers, floats and points all draw
 * through NextUInt, so the same seed and the same order of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
Random::State current{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u}};

// k must lie between 1 and 31, as a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
  std::uint64_t x = seed;
  for (auto& word : current.s) word = SplitMix(x);
  // An all-zero state would stay zero for good, since the step only shifts, rotates and XORs.
  if ((current.s[0] | current.s[1] | current.s[2] | current.s[3]) == 0) current.s[0] = 1;
}

Random::State Random::state() {
  return current;
}
void Random::SetState(const State& value) {
  current = value;
}

std::uint32_t Random::NextUInt() {
  auto& s = current.s;
  const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting so a full-width range cannot overflow. For Range(10, 16) the span
  // is 6, and a draw of 0x80000000 gives 3, hence 13.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift keeps the draw unbiased enough for game use and fully deterministic.
  const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::value() {
  // 24 random bits over [0, 2^24 - 1] so both 0 and 1 are reachable.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

glm::vec2 Random::insideUnitCircle() {
  const float angle = value() * 6.28318530718f;
  // The square root spreads points evenly by area; a draw of 0.25 gives radius 0.5, which encloses
  // a quarter of the disc.
  const float radius = std::sqrt(value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
