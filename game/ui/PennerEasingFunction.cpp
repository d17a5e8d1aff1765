/*
 * Computes eased values for animation: a curve turns progress t into a fraction of the way,
 * multiplies it by end - start and adds start. The in-out curves double t and use one formula
 * below 1 and another from 1 on, built so that the halves meet in the middle. GetEasingFunction
 * turns an Ease value into a pointer to its curve, and Move uses that pointer to get a weight for
 * blending two points. Nothing is kept between calls, so the caller tracks the progress itself.
 */
#include "game/ui/PennerEasingFunction.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {
constexpr float kPi = 3.14159265358979f;
// Linear and Spring use this to hold the end values when a frame overshoots the duration; the
// other curves extrapolate.
float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// The exponential and elastic curves pass exponents between -10 and 0 for progress in 0..1, so the
// factor runs between 1/1024 and 1.
float Pow2(float e) {
  return std::pow(2.0f, e);
}
}  // namespace

using P = PennerEasingFunction;

float P::EaseInQuad(float start, float end, float t) {
  return (end - start) * t * t + start;
}
float P::EaseOutQuad(float start, float end, float t) {
  return -(end - start) * t * (t - 2.0f) + start;
}
// For 0 to 1 at t = 0.75, t doubles to 1.5 and drops to 0.5, giving -0.5 * (0.5 * -1.5 - 1) =
// 0.875.
float P::EaseInOutQuad(float start, float end, float t) {
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return c * 0.5f * t * t + start;
  t -= 1.0f;
  return -c * 0.5f * (t * (t - 2.0f) - 1.0f) + start;
}

float P::EaseInCubic(float start, float end, float t) {
  return (end - start) * t * t * t + start;
}
float P::EaseOutCubic(float start, float end, float t) {
  // Shifting t to -1..0 runs the cubic backwards into the end value: progress 0.5 gives -0.125 + 1
  // = 0.875 of the way.
  t -= 1.0f;
  return (end - start) * (t * t * t + 1.0f) + start;
}
float P::EaseInOutCubic(float start, float end, float t) {
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return c * 0.5f * t * t * t + start;
  // The second half subtracts 2, not 1, so that t runs from -1 to 0 and the cubic term vanishes
  // exactly at the end.
  t -= 2.0f;
  return c * 0.5f * (t * t * t + 2.0f) + start;
}

float P::EaseInQuart(float start, float end, float t) {
  return (end - start) * t * t * t * t + start;
}
float P::EaseOutQuart(float start, float end, float t) {
  t -= 1.0f;
  // An even power loses the sign of the shifted t, so the whole term is negated here, unlike in
  // the cubic and quintic versions.
  return -(end - start) * (t * t * t * t - 1.0f) + start;
}
float P::EaseInOutQuart(float start, float end, float t) {
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return c * 0.5f * t * t * t * t + start;
  t -= 2.0f;
  return -c * 0.5f * (t * t * t * t - 2.0f) + start;
}

float P::EaseInQuint(float start, float end, float t) {
  return (end - start) * t * t * t * t * t + start;
}
float P::EaseOutQuint(float start, float end, float t) {
  t -= 1.0f;
  return (end - start) * (t * t * t * t * t + 1.0f) + start;
}
float P::EaseInOutQuint(float start, float end, float t) {
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return c * 0.5f * t * t * t * t * t + start;
  t -= 2.0f;
  return c * 0.5f * (t * t * t * t * t + 2.0f) + start;
}

float P::EaseInSine(float start, float end, float t) {
  const float c = end - start;
  // The added c cancels -c * cos(0), which makes the curve begin at start.
  return -c * std::cos(t * (kPi * 0.5f)) + c + start;
}
float P::EaseOutSine(float start, float end, float t) {
  return (end - start) * std::sin(t * (kPi * 0.5f)) + start;
}
float P::EaseInOutSine(float start, float end, float t) {
  return -(end - start) * 0.5f * (std::cos(kPi * t) - 1.0f) + start;
}

// No special case at 0 or 1: EaseInExpo(0) is start + c / 1024.
float P::EaseInExpo(float start, float end, float t) {
  return (end - start) * Pow2(10.0f * (t - 1.0f)) + start;
}
// Exact at 0 but not at 1, where it stops at start + c * 1023 / 1024; a caller that needs the
// exact end value must set it.
float P::EaseOutExpo(float start, float end, float t) {
  return (end - start) * (-Pow2(-10.0f * t) + 1.0f) + start;
}
// Both ends miss by c / 2048, while the halves meet exactly at start + c / 2.
float P::EaseInOutExpo(float start, float end, float t) {
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return c * 0.5f * Pow2(10.0f * (t - 1.0f)) + start;
  t -= 1.0f;
  return c * 0.5f * (-Pow2(-10.0f * t) + 2.0f) + start;
}

float P::EaseInCirc(float start, float end, float t) {
  // The root needs t within -1..1; beyond that the result is NaN, so progress must not run past 1.
  return -(end - start) * (std::sqrt(1.0f - t * t) - 1.0f) + start;
}
float P::EaseOutCirc(float start, float end, float t) {
  t -= 1.0f;
  return (end - start) * std::sqrt(1.0f - t * t) + start;
}
float P::EaseInOutCirc(float start, float end, float t) {
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return -c * 0.5f * (std::sqrt(1.0f - t * t) - 1.0f) + start;
  t -= 2.0f;
  return c * 0.5f * (std::sqrt(1.0f - t * t) + 1.0f) + start;
}

float P::Linear(float start, float end, float t) {
  return start + (end - start) * Clamp01(t);
}

float P::Spring(float start, float end, float value) {
  const float v = Clamp01(value);
  // The sine term fades out through pow(1 - v, 2.2) and the last factor falls from 2.2 to 1, so v
  // = 0 gives 0 and v = 1 gives 1. In between it overshoots: v = 0.5 gives about 1.05.
  const float shaped =
      (std::sin(v * kPi * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f) + v) *
      (1.0f + 1.2f * (1.0f - v));
  return start + (end - start) * shaped;
}

// Four parabolas joined where they touch the end value. Since 7.5625 is 2.75 squared, the first
// reaches 1 at t = 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1.
float P::EaseOutBounce(float start, float end, float t) {
  const float c = end - start;
  if (t < 1.0f / 2.75f) return c * (7.5625f * t * t) + start;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return c * (7.5625f * t * t + 0.75f) + start;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return c * (7.5625f * t * t + 0.9375f) + start;
  }
  t -= 2.625f / 2.75f;
  return c * (7.5625f * t * t + 0.984375f) + start;
}
float P::EaseInBounce(float start, float end, float t) {
  const float c = end - start;
  // The mirrored curve is taken from 0 to c, so start is added only once.
  return c - EaseOutBounce(0.0f, c, 1.0f - t) + start;
}
float P::EaseInOutBounce(float start, float end, float t) {
  const float c = end - start;
  if (t < 0.5f) return (c - EaseOutBounce(0.0f, c, 1.0f - t * 2.0f)) * 0.5f + start;
  return EaseOutBounce(0.0f, c, t * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

float P::EaseInBack(float start, float end, float t) {
  constexpr float s = 1.70158f;
  // The bracket is negative until t passes s / (s + 1), about 0.63, so the value first backs away
  // from the end: t = 0.5 gives about -0.088 of the distance.
  return (end - start) * t * t * ((s + 1.0f) * t - s) + start;
}
float P::EaseOutBack(float start, float end, float t) {
  constexpr float s = 1.70158f;
  t -= 1.0f;
  return (end - start) * (t * t * ((s + 1.0f) * t + s) + 1.0f) + start;
}
float P::EaseInOutBack(float start, float end, float t) {
  // Halving each side would also halve the swing, and the larger s makes up for part of that: t =
  // 0.25 gives about -0.1 of the distance.
  constexpr float s = 1.70158f * 1.525f;
  const float c = end - start;
  t *= 2.0f;
  if (t < 1.0f) return c * 0.5f * (t * t * ((s + 1.0f) * t - s)) + start;
  t -= 2.0f;
  return c * 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f) + start;
}

// Period 0.3 and amplitude c throughout, so the phase shift is 0.3 / 4.
float P::EaseInElastic(float start, float end, float t) {
  const float c = end - start;
  constexpr float p = 0.3f;
  constexpr float s = p / 4.0f;
  // Without this return the formula would begin at start - c / 2048 instead of start.
  if (t == 0.0f) return start;
  if (t == 1.0f) return start + c;
  t -= 1.0f;
  return -(c * Pow2(10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p)) + start;
}
float P::EaseOutElastic(float start, float end, float t) {
  const float c = end - start;
  constexpr float p = 0.3f;
  constexpr float s = p / 4.0f;
  if (t == 0.0f) return start;
  if (t == 1.0f) return start + c;
  // The swing goes well past the end: t = 0.15 puts the sine at its peak and gives about 1.35 of
  // the distance.
  return c * Pow2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + c + start;
}
float P::EaseInOutElastic(float start, float end, float t) {
  const float c = end - start;
  constexpr float p = 0.3f;
  constexpr float s = p / 4.0f;
  if (t == 0.0f) return start;
  t *= 2.0f;
  // Progress is already doubled here, so 2 is the end; the check for 0 works before or after
  // doubling.
  if (t == 2.0f) return start + c;
  if (t < 1.0f) {
    t -= 1.0f;
    return -0.5f * (c * Pow2(10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p)) + start;
  }
  t -= 1.0f;
  return c * Pow2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) * 0.5f + c + start;
}

P::Function P::GetEasingFunction(Ease ease) {
  // Indexed by the numeric value of Ease, so the order must match the enum exactly; a swapped pair
  // would compile and play the wrong curve.
  static constexpr Function table[] = {
      EaseInQuad,     EaseOutQuad,     EaseInOutQuad,  EaseInCubic, EaseOutCubic,  EaseInOutCubic,
      EaseInQuart,    EaseOutQuart,    EaseInOutQuart, EaseInQuint, EaseOutQuint,  EaseInOutQuint,
      EaseInSine,     EaseOutSine,     EaseInOutSine,  EaseInExpo,  EaseOutExpo,   EaseInOutExpo,
      EaseInCirc,     EaseOutCirc,     EaseInOutCirc,  Linear,      Spring,        EaseInBounce,
      EaseOutBounce,  EaseInOutBounce, EaseInBack,     EaseOutBack, EaseInOutBack, EaseInElastic,
      EaseOutElastic, EaseInOutElastic};
  const auto index = static_cast<std::int32_t>(ease);
  // An integer cast to Ease can hold any number, so both bounds are checked before indexing.
  if (index < 0 || index >= static_cast<std::int32_t>(std::size(table))) return nullptr;
  return table[index];
}

glm::vec3 P::Move(const glm::vec3& from, const glm::vec3& to, Ease ease, float position) {
  const Function f = GetEasingFunction(ease);
  if (!f) return from;
  // The weight is not clamped: from x = 10 to x = 20, EaseOutBack at 0.5 gives about 1.088 and x =
  // 20.88, past the target.
  return from + (to - from) * f(0.0f, 1.0f, position);
}

}  // namespace zk
