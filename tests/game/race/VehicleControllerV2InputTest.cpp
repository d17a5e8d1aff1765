/*
 * Feeds injected touches and mouse presses through a PlayerController and checks when they become
 * a jump, a flip or nothing. Each test sets up ground and car first, then adds the player
 * component to the car's object, and then presses, steps a frame and reads the controller. A press
 * on the ground asks for both jump and flip, one in the air only for the flip, and letting go ends
 * the flip.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/PlayerController.h"
#include "game/race/VehicleControllerV2.h"
#include "tests/game/race/DrivingFixture.h"

namespace {

class TouchTest : public driving_test::DrivingTest {
 protected:
  void TearDown() override {
    // Injected input is static and would outlive the test, so it is cleared before the world goes
    // down.
    engine::InputInjector::Clear();
    driving_test::DrivingTest::TearDown();
  }
  // Needs the controller, so Racer has to run first.
  zk::PlayerController* Player() {
    auto* p = controller->gameObject()->AddComponent<zk::PlayerController>();
    p->raceInfo = raceInfo;
    p->playerVehicle = controller;
    return p;
  }
  // The frame after the press is what lets the player component read it.
  void Touch() {
    engine::InputInjector::Press({300, 200});
    Frames(1);
  }
};

TEST_F(TouchTest, ATouchOnTheGroundJumpsAndFlips) {
  Block(-50, 0, 400);
  Racer({0, 1.5f});
  ASSERT_TRUE(controller->IsGrounded());
  Player();
  const float vy = body->velocity().y;
  Touch();
  EXPECT_TRUE(controller->IsFlipping);
  Frames(2);
  EXPECT_FALSE(controller->ShouldJump());  // the impulse went out on the next ground step
  EXPECT_GT(body->velocity().y, vy + 2.0f);
  engine::InputInjector::Release();
  Frames(1);
  EXPECT_FALSE(controller->IsFlipping);
}

TEST_F(TouchTest, TheMouseButtonJumpsAndFlipsWithoutATouchScreen) {
  Block(-50, 0, 400);
  Racer({0, 1.5f});
  ASSERT_TRUE(controller->IsGrounded());
  Player();
  const float vy = body->velocity().y;
  engine::InputInjector::useMouse = true;
  Touch();
  EXPECT_TRUE(controller->IsFlipping);
  Frames(2);
  EXPECT_GT(body->velocity().y, vy + 2.0f);
  engine::InputInjector::Release();
  Frames(1);
  // Switched back only after the release has had its frame, so press and release are read from the
  // same device.
  engine::InputInjector::useMouse = false;
  EXPECT_FALSE(controller->IsFlipping);
}

TEST_F(TouchTest, ATouchInTheAirFlipsWithoutAJump) {
  Block(-50, 0, 400);
  Racer({0, 40}, true, 1);
  ASSERT_FALSE(controller->IsGrounded());
  Player();
  Touch();
  EXPECT_TRUE(controller->IsFlipping);
  EXPECT_FALSE(controller->ShouldJump());
  // High above the ground the held flip spins the car counter-clockwise, a turn in about a
  // second (the feel the templates' angular drag is tuned for).
  const float before = body->rotation();
  int frames = 0;
  while (body->rotation() < before + 360.0f && frames < 200) {
    Frames(1);
    ++frames;
  }
  // At 0.02 s a frame the full turn has to take between 0.6 s and 1.4 s.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 70);
}

TEST_F(TouchTest, TouchesDoNothingWhilePausedUnderARaceButtonOrBeforeTheRace) {
  struct Case {
    const char* name;
    void (*prepare)(zk::RaceInfoData*);
  } cases[] = {
      {"paused", [](zk::RaceInfoData* r) { r->Pause(); }},
      {"ui down", [](zk::RaceInfoData* r) { r->UIPressed(); }},
      {"no race", [](zk::RaceInfoData* r) { r->EndRace(); }},
  };
  Block(-50, 0, 400);
  Racer({0, 1.5f});
  Player();
  for (const Case& c : cases) {
    raceInfo->StartRace();
    Frames(1);
    c.prepare(raceInfo);
    Touch();
    EXPECT_FALSE(controller->IsFlipping) << c.name;
    EXPECT_FALSE(controller->ShouldJump()) << c.name;
    // The finger is lifted for a frame, so the next round's press counts as a new touch.
    engine::InputInjector::Release();
    Frames(1);
  }
}

TEST_F(TouchTest, OnlyTheFirstNewTouchCountsAndNoFlipWhileInputIsHeldBack) {
  Block(-50, 0, 400);
  Racer({0, 40}, true, 1);
  Player();
  controller->IsInputAllowed = false;
  Touch();
  EXPECT_FALSE(controller->IsFlipping);
  // The refused touch is lifted before input is allowed again; the flip below then comes from a
  // new press and not from the one still held.
  engine::InputInjector::Release();
  Frames(1);
  controller->IsInputAllowed = true;
  engine::InputInjector::Press({100, 100}, 0);
  Frames(1);
  EXPECT_TRUE(controller->IsFlipping);
  const float base = controller->JumpStartRotation();
  // A second finger while the first holds the flip starts nothing new.
  engine::InputInjector::Press({500, 100}, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(controller->JumpStartRotation(), base);
  // Lifting either finger lets go of the flip.
  engine::InputInjector::Release(1);
  Frames(1);
  EXPECT_FALSE(controller->IsFlipping);
}

}  // namespace
