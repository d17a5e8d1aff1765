/*
 * Pins the easing curves to known values, then checks what they all share: their ends, clamping
 * above 1 and names that parse back to the same curve.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using engine::Ease;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// An Out curve is its In curve turned about the middle, so pairs at 0.5 add up to 1: InBounce
// 0.234375 and OutBounce 0.765625. Back and Elastic leave the range 0 to 1 on purpose, so results
// must not be clamped. InOutQuad is checked in both halves, 0.125 at 0.25 and 0.875 at 0.75.
TEST(Ease, ValuesAtChosenPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 0.292893f},
      {Ease::OutSine, 0.5f, 0.707107f},    {Ease::InOutSine, 0.25f, 0.146447f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.133975f},
      {Ease::OutCirc, 0.5f, 0.866025f},    {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  // Relies on the values running from 0 without gaps and on InOutBounce being the last; a curve
  // added after it would go unchecked.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(engine::Evaluate(e, 0.0f), 0.0f) << engine::EaseName(e);
    EXPECT_FLOAT_EQ(engine::Evaluate(e, 1.0f), 1.0f) << engine::EaseName(e);
    // Progress outside [0, 1] is clamped rather than extrapolated.
    EXPECT_FLOAT_EQ(engine::Evaluate(e, 1.5f), 1.0f) << engine::EaseName(e);
    EXPECT_EQ(engine::ParseEase(engine::EaseName(e)), e);
  }
  EXPECT_FALSE(engine::ParseEase("OutWobble").has_value());
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

}  // namespace
