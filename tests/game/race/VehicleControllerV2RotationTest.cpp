/*
 * Pins down the angle arithmetic behind flips: the shortest turn between two angles, the whole
 * turn a flip starts from, and how many flips a rotation is worth. The first test calls a static
 * function and needs no world. The others hang the car in the air with its rotation frozen, set
 * the angle by hand and let the controller count in its physics steps.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/VehicleControllerV2.h"
#include "tests/game/race/DrivingFixture.h"

namespace {

using zk::VehicleControllerV2;

struct ShortestRotCase {
  float from, to, expected;
};

TEST(CalcShortestRot, TurnsTheShortWayWithOppositeAnglesCounterClockwise) {
  const ShortestRotCase cases[] = {
      {0, 0, 0},      {0, 360, 0},   {360, 0, 0},   {10, 30, 20},   {30, 10, -20}, {350, 10, 20},
      {10, 350, -20}, {0, 180, 180}, {180, 0, 180}, {90, 270, 180}, {-30, 30, 60}, {30, -30, -60},
      {-90, 270, 0},  {44, 0, -44},  {0, -45, -45}, {359, 1, 2},    {1, 359, -2},  {270, 89, 179},
  };
  for (const ShortestRotCase& c : cases) {
    // The difference is brought into the range above -180 up to and including 180. From 350 to 10
    // it is -340, which becomes 20; from 270 to 89 it is -181, which becomes 179. Angles exactly
    // opposite give +180 in both directions.
    const float r = VehicleControllerV2::CalcShortestRot(c.from, c.to);
    EXPECT_NEAR(r, c.expected, 1e-3f) << c.from << " -> " << c.to;
    EXPECT_GT(r, -180.0f);
    EXPECT_LE(r, 180.0f);
  }
}

// The body's rotation is set directly in the air with rotation frozen, so nothing but the
// controller's own rules moves the numbers under test.
class FlipCountTest : public driving_test::DrivingTest {
 protected:
  void InAir() {
    // The ground is needed although the car is far above it: with nothing below, the controller
    // would count as grounded.
    Block(-50, 0, 400);
    Racer({0, 40}, true, 0);
    body->SetFreezeRotation(true);
    Frames(1);
    ASSERT_FALSE(controller->IsGrounded());
  }
};

TEST_F(FlipCountTest, AFlipStartsFromTheNearestWholeTurnWithTiesToEven) {
  // 540 is 1.5 turns and goes up to 2, giving 720, while 900 is 2.5 turns and goes down to 2, also
  // 720. 180 is half a turn and goes to 0.
  struct Case {
    float rotation, start;
  } cases[] = {{0, 0},     {179, 0},  {180, 0},     {181, 360},   {540, 720},
               {900, 720}, {-180, 0}, {-181, -360}, {1000, 1080}, {359.9f, 360}};
  InAir();
  for (const Case& c : cases) {
    body->SetRotation(c.rotation);
    controller->StartFlipping();
    EXPECT_FLOAT_EQ(controller->JumpStartRotation(), c.start) << c.rotation;
    EXPECT_TRUE(controller->IsFlipping);
    controller->StopFlipping();
    EXPECT_FALSE(controller->IsFlipping);
  }
}

TEST_F(FlipCountTest, StartingAgainWhileFlippingKeepsTheBase) {
  InAir();
  controller->StartFlipping();
  body->SetRotation(300);
  controller->StartFlipping();
  // A base taken anew at 300 degrees would be 360, the nearest whole turn.
  EXPECT_FLOAT_EQ(controller->JumpStartRotation(), 0);
  EXPECT_FLOAT_EQ(controller->FlipProgress(), 0);
}

TEST_F(FlipCountTest, AFlipCountsPastHalfATurnBeyondTheLastAndOnePerStep) {
  // The final counts match the turned angle rounded to whole turns, ties to even: 180 gives 0, 540
  // gives 2 and 1300, about 3.6 turns, gives 4. Turning backwards counts nothing.
  struct Case {
    float rotation;
    int flipsAfterOneStep, flipsAfterMore;
  } cases[] = {{180, 0, 0}, {181, 1, 1}, {539, 1, 1}, {540, 1, 2}, {1300, 1, 4}, {-400, 0, 0}};
  InAir();
  for (const Case& c : cases) {
    // The old flip has to end first, because StartFlipping keeps the old base while one is held.
    controller->StopFlipping();
    body->SetRotation(0);
    controller->StartFlipping();
    controller->FlipCount = 0;
    coins->calls.clear();
    body->SetRotation(c.rotation);
    Frames(1);
    EXPECT_EQ(controller->FlipCount, c.flipsAfterOneStep) << c.rotation;
    // Five steps in all, enough for the four flips of 1300 degrees at one per step.
    Frames(4);
    EXPECT_EQ(controller->FlipCount, c.flipsAfterMore) << c.rotation;
    EXPECT_EQ(static_cast<int>(coins->calls.size()), c.flipsAfterMore) << c.rotation;
    if (c.flipsAfterMore > 0) {
      EXPECT_EQ(flipCounter->LastFlipNumber(), c.flipsAfterMore);
      EXPECT_EQ(coins->calls.back(), "flip" + std::to_string(c.flipsAfterMore));
    }
  }
}

TEST_F(FlipCountTest, FlipsAreNotCountedWithoutHoldingTheFlip) {
  InAir();
  // More than two whole turns, which would count if the flip were held.
  body->SetRotation(800);
  Frames(3);
  EXPECT_EQ(controller->FlipCount, 0);
  EXPECT_TRUE(coins->calls.empty());
}

}  // namespace
