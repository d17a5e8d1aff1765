/*
 * Offers a set of stateless easing curves that share one signature, so that a curve can be called
 * directly or held as a plain function pointer. Code that stores its choice as an Ease value looks
 * the pointer up once with GetEasingFunction and calls it with its own progress. For moving a
 * point, Move does the lookup and the blend in one call.
 */
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace zk {

// Easing curves for objects that animate themselves frame by frame: each maps a progress value
// (0..1) to a point between a start and an end value. Only Linear and Spring clamp the progress.
class PennerEasingFunction {
 public:
  // The numbers are indices into the lookup table in GetEasingFunction. They must stay contiguous
  // from 0, and a new curve needs an entry at the same place in both lists; renumbering would
  // change the meaning of any value stored as a number.
  enum class Ease : std::int32_t {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
  };

  using Function = float (*)(float start, float end, float value);

  static constexpr float NATURAL_LOG_OF_2 = 0.6931472f;

  // Progress is a fraction, not seconds: 0.5 s into a 2 s move is 0.25, and EaseInQuad(0, 10,
  // 0.25) gives 0.625.
  static float EaseInQuad(float start, float end, float value);
  static float EaseOutQuad(float start, float end, float value);
  static float EaseInOutQuad(float start, float end, float value);
  static float EaseInCubic(float start, float end, float value);
  static float EaseOutCubic(float start, float end, float value);
  static float EaseInOutCubic(float start, float end, float value);
  static float EaseInQuart(float start, float end, float value);
  static float EaseOutQuart(float start, float end, float value);
  static float EaseInOutQuart(float start, float end, float value);
  static float EaseInQuint(float start, float end, float value);
  static float EaseOutQuint(float start, float end, float value);
  static float EaseInOutQuint(float start, float end, float value);
  static float EaseInSine(float start, float end, float value);
  static float EaseOutSine(float start, float end, float value);
  static float EaseInOutSine(float start, float end, float value);
  // The exponential curves may miss an end value slightly, so do not compare their result with
  // `end` to detect completion; test the progress instead.
  static float EaseInExpo(float start, float end, float value);
  static float EaseOutExpo(float start, float end, float value);
  static float EaseInOutExpo(float start, float end, float value);
  // The circular curves take a square root and need progress within 0..1.
  static float EaseInCirc(float start, float end, float value);
  static float EaseOutCirc(float start, float end, float value);
  static float EaseInOutCirc(float start, float end, float value);
  static float Linear(float start, float end, float value);
  // Passes beyond `end` on the way although its progress is clamped, so the result is not bounded
  // by the two values.
  static float Spring(float start, float end, float value);
  // Bounce curves stay between the two values for progress in 0..1.
  static float EaseInBounce(float start, float end, float value);
  static float EaseOutBounce(float start, float end, float value);
  static float EaseInOutBounce(float start, float end, float value);
  // Back and elastic curves leave the range between the two values, which matters for quantities
  // such as opacity or size that have limits.
  static float EaseInBack(float start, float end, float value);
  static float EaseOutBack(float start, float end, float value);
  static float EaseInOutBack(float start, float end, float value);
  static float EaseInElastic(float start, float end, float value);
  static float EaseOutElastic(float start, float end, float value);
  static float EaseInOutElastic(float start, float end, float value);

  // nullptr for a value outside the enumeration.
  static Function GetEasingFunction(Ease ease);
  // from + (to - from) * f(0, 1, position), per component; `from` when the curve is unknown.
  static glm::vec3 Move(const glm::vec3& from, const glm::vec3& to, Ease ease, float position);
};

}  // namespace zk
