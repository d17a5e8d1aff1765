/*
 * Turns linear progress into eased progress and converts between eases and their names. Evaluate
 * splits the enum value into a curve family and a form, and Shape derives all three forms from the
 * family's "in" curve. The enum, kNames and the family cases must therefore keep the same order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float Power(float t, int p) {
  float r = 1;
  for (int i = 0; i < p; ++i) r *= t;
  return r;
}

// In, out and in-out forms of a curve given by its "in" half.
template <class F>
float Shape(int form, float t, F in) {
  // Out is the "in" curve turned about the centre; in-out joins two half-size copies at 0.5. With
  // a square curve, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
  switch (form) {
    case 0:
      return in(t);
    case 1:
      return 1.0f - in(1.0f - t);
    default:
      return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
  }
}

constexpr std::array<const char*, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  if (ease == Ease::Linear) return t;
  // InOutCubic has value 9, so index 8 gives family 2 (power 3) and form 2.
  const int index = static_cast<int>(ease) - 1;
  const int family = index / 3;
  const int form = index % 3;
  switch (family) {
    case 0:
      return Shape(form, t, [](float x) { return 1.0f - std::cos(x * kPi * 0.5f); });
    case 1:
    case 2:
    case 3:
    case 4: {
      const int p = family + 1;
      return Shape(form, t, [p](float x) { return Power(x, p); });
    }
    case 5:
      return Shape(form, t,
                   [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); });
    case 6:
      return Shape(form, t, [](float x) { return 1.0f - std::sqrt(1.0f - x * x); });
    case 7:
      // The in-out form uses the larger overshoot of the classic curves.
      return Shape(form, t, [form](float x) {
        // The curve is below zero until x = s / (s + 1), about 0.63 for the smaller overshoot.
        const float s = form == 2 ? kBack * 1.525f : kBack;
        return x * x * ((s + 1.0f) * x - s);
      });
    case 8:
      return Shape(form, t, [form](float x) {
        if (x <= 0.0f) return 0.0f;
        const float period = form == 2 ? 0.45f : 0.3f;
        // The quarter-period shift makes the sine -1 at x = 1, so the curve ends on exactly 1 in
        // theory.
        return -std::pow(2.0f, 10.0f * (x - 1.0f)) *
               std::sin((x - 1.0f - period / 4.0f) * (2.0f * kPi) / period);
      });
    default:
      return Shape(form, t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
  }
}

std::optional<Ease> ParseEase(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace engine
