/*
 * Compares the easing curves with a table of expected values at five times from 0 to 1, then
 * covers what the table leaves out: times outside that range, the spring curve, lookup by a raw
 * number and easing of a vector. The table test fetches its functions through GetEasingFunction,
 * so a curve filed under the wrong enumerator fails there too.
 */
#include "game/ui/PennerEasingFunction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zk::PennerEasingFunction;
using Ease = PennerEasingFunction::Ease;

struct CurveCase {
  Ease ease;
  // Results for start 0 and end 1; the field name gives the time in hundredths. The Expo curves do
  // not quite reach their ends: EaseInExpo starts at 1/1024, about 0.00098, which is far outside
  // the 1e-5 tolerance, so snapping it to 0 would fail.
  float at0, at25, at50, at75, at100;
};

// Worked out by hand from the curve definitions on 0..1.
const CurveCase kCurves[] = {
    {Ease::EaseInQuad, 0, 0.0625f, 0.25f, 0.5625f, 1},
    {Ease::EaseOutQuad, 0, 0.4375f, 0.75f, 0.9375f, 1},
    {Ease::EaseInOutQuad, 0, 0.125f, 0.5f, 0.875f, 1},
    {Ease::EaseInCubic, 0, 0.015625f, 0.125f, 0.421875f, 1},
    {Ease::EaseOutCubic, 0, 0.578125f, 0.875f, 0.984375f, 1},
    {Ease::EaseInOutCubic, 0, 0.0625f, 0.5f, 0.9375f, 1},
    {Ease::EaseInQuart, 0, 0.00390625f, 0.0625f, 0.31640625f, 1},
    {Ease::EaseOutQuart, 0, 0.68359375f, 0.9375f, 0.99609375f, 1},
    {Ease::EaseInOutQuart, 0, 0.03125f, 0.5f, 0.96875f, 1},
    {Ease::EaseInQuint, 0, 0.0009765625f, 0.03125f, 0.2373046875f, 1},
    {Ease::EaseOutQuint, 0, 0.7626953125f, 0.96875f, 0.9990234375f, 1},
    {Ease::EaseInOutQuint, 0, 0.015625f, 0.5f, 0.984375f, 1},
    {Ease::EaseInSine, 0, 0.0761205f, 0.2928932f, 0.6173166f, 1},
    {Ease::EaseOutSine, 0, 0.3826834f, 0.7071068f, 0.9238795f, 1},
    {Ease::EaseInOutSine, 0, 0.1464466f, 0.5f, 0.8535534f, 1},
    {Ease::EaseInExpo, 1.0f / 1024, 0.0055243f, 0.03125f, 0.1767767f, 1},
    {Ease::EaseOutExpo, 0, 0.8232233f, 0.96875f, 0.9944757f, 1.0f - 1.0f / 1024},
    {Ease::EaseInOutExpo, 0.5f / 1024, 0.015625f, 0.5f, 0.984375f, 1.0f - 0.5f / 1024},
    {Ease::EaseInCirc, 0, 0.0317542f, 0.1339746f, 0.3385622f, 1},
    {Ease::EaseOutCirc, 0, 0.6614378f, 0.8660254f, 0.9682458f, 1},
    {Ease::EaseInOutCirc, 0, 0.0669873f, 0.5f, 0.9330127f, 1},
    {Ease::Linear, 0, 0.25f, 0.5f, 0.75f, 1},
    {Ease::EaseInBounce, 0, 0.02734375f, 0.234375f, 0.52734375f, 1},
    {Ease::EaseOutBounce, 0, 0.47265625f, 0.765625f, 0.97265625f, 1},
    {Ease::EaseInOutBounce, 0, 0.1171875f, 0.5f, 0.8828125f, 1},
    {Ease::EaseInBack, 0, -0.0641365f, -0.0876975f, 0.1825903f, 1},
    {Ease::EaseOutBack, 0, 0.8174097f, 1.0876975f, 1.0641365f, 1},
    {Ease::EaseInOutBack, 0, -0.0996818f, 0.5f, 1.0996818f, 1},
    {Ease::EaseInElastic, 0, -0.0055243f, -0.015625f, 0.0883883f, 1},
    {Ease::EaseOutElastic, 0, 0.9116117f, 1.015625f, 1.0055243f, 1},
    {Ease::EaseInOutElastic, 0, -0.0078125f, 0.5f, 1.0078125f, 1},
};

TEST(PennerEasingFunction, CurvesAtQuarterPoints) {
  for (const CurveCase& c : kCurves) {
    auto f = PennerEasingFunction::GetEasingFunction(c.ease);
    // An assertion, since the next lines call through the pointer; it ends the whole test, so
    // later curves then go unchecked.
    ASSERT_NE(f, nullptr);
    const int id = static_cast<int>(c.ease);
    EXPECT_NEAR(f(0, 1, 0.0f), c.at0, 1e-5) << "curve " << id;
    EXPECT_NEAR(f(0, 1, 0.25f), c.at25, 1e-5) << "curve " << id;
    EXPECT_NEAR(f(0, 1, 0.5f), c.at50, 1e-5) << "curve " << id;
    EXPECT_NEAR(f(0, 1, 0.75f), c.at75, 1e-5) << "curve " << id;
    EXPECT_NEAR(f(0, 1, 1.0f), c.at100, 1e-5) << "curve " << id;
    // Start and end values other than 0 and 1 scale and shift the same shape.
    EXPECT_NEAR(f(10, 30, 0.25f), 10 + 20 * c.at25, 1e-4) << "curve " << id;
  }
}

TEST(PennerEasingFunction, OnlyLinearAndSpringClamp) {
  EXPECT_FLOAT_EQ(PennerEasingFunction::Linear(0, 10, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(PennerEasingFunction::Linear(0, 10, -1.0f), 0.0f);
  // No clamping here: 1.5 squared is 2.25, times 10 gives 22.5, well past the end value of 10.
  EXPECT_FLOAT_EQ(PennerEasingFunction::EaseInQuad(0, 10, 1.5f), 22.5f);
  EXPECT_FLOAT_EQ(PennerEasingFunction::Spring(0, 1, 2.0f), 1.0f);
}

TEST(PennerEasingFunction, SpringOvershootsThenSettles) {
  EXPECT_FLOAT_EQ(PennerEasingFunction::Spring(0, 1, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(PennerEasingFunction::Spring(0, 1, 1.0f), 1.0f);
  // Half way the spring is already past its end value of 1, while both ends are met exactly.
  EXPECT_NEAR(PennerEasingFunction::Spring(0, 1, 0.5f), 1.05107f, 1e-4);
}

TEST(PennerEasingFunction, LookupAndMove) {
  // Pins the number itself: an enumerator added ahead of Linear changes what 21 means and fails
  // here.
  EXPECT_EQ(PennerEasingFunction::GetEasingFunction(static_cast<Ease>(21)),
            &PennerEasingFunction::Linear);
  // Numbers outside the known curves, above or below, give null.
  EXPECT_EQ(PennerEasingFunction::GetEasingFunction(static_cast<Ease>(32)), nullptr);
  EXPECT_EQ(PennerEasingFunction::GetEasingFunction(static_cast<Ease>(-1)), nullptr);
  const glm::vec3 a(1, 2, 3), b(5, 10, -1);
  // Each component is eased by itself: x is 1 + 4 * 0.25 = 2, y is 2 + 8 * 0.25 = 4, and z falls,
  // 3 - 4 * 0.25 = 2.
  const glm::vec3 m = PennerEasingFunction::Move(a, b, Ease::Linear, 0.25f);
  EXPECT_FLOAT_EQ(m.x, 2.0f);
  EXPECT_FLOAT_EQ(m.y, 4.0f);
  EXPECT_FLOAT_EQ(m.z, 2.0f);
  // With an unknown curve Move returns the start point, even half way through.
  EXPECT_EQ(PennerEasingFunction::Move(a, b, static_cast<Ease>(99), 0.5f), a);
}

}  // namespace
