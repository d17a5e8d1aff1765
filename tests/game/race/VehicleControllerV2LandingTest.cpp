#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/VehicleControllerV2.h"
#include "tests/game/race/DrivingFixture.h"

namespace {

// Falls onto flat ground holding the flip, with `flips` whole turns counted and the body
// pinned at `angle` to the ground, so the landing sees exactly that angle.
class LandingTest : public driving_test::DrivingTest {
 protected:
  void FallAndLand(float angle, int flips) {
    Block(-50, 0, 400);
    Racer({0, 14}, true, 0);
    body->SetFreezeRotation(true);
    Frames(1);
    ASSERT_FALSE(controller->IsGrounded());
    controller->StartFlipping();
    body->SetRotation(360.0f * static_cast<float>(flips) + angle);
    for (int i = 0; i < 200 && !controller->IsGrounded(); ++i) Frames(1);
    ASSERT_TRUE(controller->IsGrounded());
    landedAt = body->position().x;
    body->SetFreezeRotation(false);
  }
  float landedAt = 0;
};

TEST_F(LandingTest, AGoodLandingWithTwoFlipsBoostsFourSecondsAtPowerTwo) {
  FallAndLand(44.5f, 2);
  EXPECT_EQ(coins->calls, (std::vector<std::string>{"flip1", "flip2", "complete"}));
  EXPECT_EQ(controller->FlipCount, 0);
  EXPECT_FALSE(controller->CorrectingSelf());
  // The boost arrives 0.3 s after touching down.
  Frames(10);
  EXPECT_FLOAT_EQ(controller->TotalBoostTime(), 0.0f);
  Frames(6);
  EXPECT_FLOAT_EQ(controller->BoostPower(), 2.0f);
  EXPECT_GT(controller->TotalBoostTime(), 3.9f);
  EXPECT_LE(controller->TotalBoostTime(), 4.0f);
  EXPECT_TRUE(controller->IsBoosting());
  Frames(1);  // the camera follows a frame later
  EXPECT_TRUE(animator->GetBool("boosting"));
  // It runs out after four seconds.
  Frames(200);
  EXPECT_FALSE(controller->IsBoosting());
  EXPECT_FLOAT_EQ(controller->TotalBoostTime(), 0.0f);
}

TEST_F(LandingTest, AGoodLandingWithoutFlipsStartsNoBoostAndTouchesNoCoins) {
  FallAndLand(20, 0);
  Frames(30);
  EXPECT_TRUE(coins->calls.empty());
  EXPECT_FLOAT_EQ(controller->TotalBoostTime(), 0.0f);
  EXPECT_FALSE(controller->CorrectingSelf());
}

// The solver keeps radians, so the line is tested half a degree either side of it.
TEST_F(LandingTest, FortyFiveDegreesOrMoreIsABadLandingThatScattersTheCoins) {
  FallAndLand(45.5f, 2);
  EXPECT_EQ(coins->calls, (std::vector<std::string>{"flip1", "flip2", "failed"}));
  EXPECT_TRUE(controller->CorrectingSelf());
  EXPECT_EQ(controller->FlipCount, 0);
  Frames(30);
  EXPECT_FLOAT_EQ(controller->TotalBoostTime(), 0.0f);
}

// However it came down, the vehicle stands up again and drives on.
TEST_F(LandingTest, ABadLandingRightsItselfAndDrivesOn) {
  for (float angle : {46.0f, 100.0f, 180.0f, 250.0f, 315.0f}) {
    TearDown();
    SetUp();
    FallAndLand(angle, 1);
    ASSERT_TRUE(controller->CorrectingSelf()) << angle;
    controller->StopFlipping();  // the finger is lifted
    int frames = 0;
    while (controller->CorrectingSelf() && frames < 250) {
      Frames(1);
      ++frames;
    }
    EXPECT_FALSE(controller->CorrectingSelf()) << angle;
    EXPECT_LT(frames, 150) << angle << ": rights itself within three seconds";
    Frames(100);
    const float upright = std::fmod(std::fmod(body->rotation(), 360.0f) + 360.0f, 360.0f);
    EXPECT_TRUE(upright < 15.0f || upright > 345.0f) << angle << ": " << upright;
    EXPECT_TRUE(controller->IsGrounded()) << angle;
    EXPECT_GT(body->velocity().x, 5.0f) << angle;
    EXPECT_GT(body->position().x, landedAt + 5.0f) << angle;
  }
}

}  // namespace
