/*
 * Loads the driving showcase scene with its generated art and lets it play by itself. The racer
 * must drive, flip, leave the ground and pass x 80 within 300 frames, without logging an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/DrivingShowcase.h"
#include "game/race/VehicleControllerV2.h"
#include "tests/support/EngineFixture.h"

namespace {

// With the generated art, as the app runs the scene.
class DrivingShowcaseSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    EngineTest::SetUp();
    ASSERT_TRUE(initialised);
  }
};

TEST_F(DrivingShowcaseSceneTest, TheRacerDrivesOverTheHillsAndJumpsOnTheScriptedTouch) {
  engine::SceneManager::LoadScene("DrivingShowcase");
  Frames(1);
  auto* show = engine::FindObjectOfType<zk::DrivingShowcase>();
  ASSERT_NE(show, nullptr);
  zk::VehicleControllerV2* c = show->controller;
  ASSERT_NE(c, nullptr);
  // The racer's body may appear some frames after the scene has loaded, so the test allows up to
  // five more.
  for (int i = 0; i < 5 && c->vRB() == nullptr; ++i) Frames(1);
  ASSERT_NE(c->vRB(), nullptr);
  bool flipped = false, airborne = false;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    // Flipping and being airborne are passing states, so they are gathered over all frames. A look
    // at the last frame alone could miss both.
    flipped |= c->IsFlipping;
    airborne |= !c->IsGrounded();
  }
  EXPECT_TRUE(c->IsEngineOn());
  EXPECT_TRUE(flipped);
  EXPECT_TRUE(airborne);
  EXPECT_GT(c->vRB()->position().x, 80.0f);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
