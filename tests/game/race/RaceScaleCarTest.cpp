#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/race/OpponentsController.h"
#include "game/race/RaceController.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/Wheel.h"
#include "tests/game/race/DrivingFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

// The race builds every car at half size; the tuning must hold there.
constexpr float kRaceScale = 0.5f;

// How far a wheel's centre is from where its axle holds it on the body, in world units.
float AxleGap(const zk::Wheel& w) {
  if (w.isFakeWheel || w.rb == nullptr || w.wheelJoint == nullptr || w.vehicleRB == nullptr)
    return 0.0f;
  const glm::vec2 a = w.wheelJoint->connectedAnchor();
  const float r = glm::radians(w.vehicleRB->rotation());
  const glm::vec2 anchor =
      w.vehicleRB->position() +
      glm::vec2(std::cos(r) * a.x - std::sin(r) * a.y, std::sin(r) * a.x + std::cos(r) * a.y);
  return glm::length(w.rb->position() - anchor);
}

float WorstAxleGap() {
  float worst = 0.0f;
  for (zk::Vehicle* v : engine::FindObjectsOfType<zk::Vehicle>())
    for (zk::Wheel* w : v->wheels)
      if (w != nullptr && w->PhysicsEnabled()) {
        worst = std::max(worst, AxleGap(*w));
      }
  return worst;
}

// World units at race scale. The wheels there are 0.21-0.28 in radius; before the race-scale
// springs a held flip threw them 11 units off. A hard landing (the drop onto the track) still
// pushes a wheel about 0.27 off for a frame or two.
constexpr float kAxleTolerance = 0.3f;

class RaceScaleFlipTest : public driving_test::DrivingTest {
 protected:
  zk::VehicleControllerV2* HalfSizeRacer(glm::vec2 start, int settleFrames) {
    data = Data("Buggy");
    zk::Vehicle* v = BuildVehicle(*data);
    v->transform()->SetPosition({start.x, start.y, 0});
    v->transform()->SetLocalScale({kRaceScale, kRaceScale, 1.0f});
    flipCounter = engine::GameObject::Create("FlipCounter")->AddComponent<zk::FlipCounter>();
    auto* go = engine::GameObject::Create("PlayerController");
    coins = go->AddComponent<driving_test::FlipCoinSpy>();
    controller = go->AddComponent<zk::VehicleControllerV2>();
    controller->raceInfo = raceInfo;
    controller->jumpPower = driving_test::kSceneJumpPower;
    animator = CameraAnimator();
    controller->Initialise(data->team, v, animator);
    body = v->rb;
    vehicle = v;
    Frames(settleFrames);
    raceInfo->StartRace();
    return controller;
  }
  float Gap() const {
    float worst = 0;
    for (zk::Wheel* w : vehicle->wheels)
      if (w != nullptr) worst = std::max(worst, AxleGap(*w));
    return worst;
  }
  zk::Vehicle* vehicle = nullptr;
};

TEST_F(RaceScaleFlipTest, AHeldFlipTurnsAsTunedAndTheWheelsStayOnTheirAxles) {
  Block(-50, 0, 2000);
  // High above the ground, the flip is held for as long as the fall lasts.
  HalfSizeRacer({0, 200}, 0);
  float worst = Gap();
  controller->StartFlipping();
  const float start = body->rotation();
  int frames = 0;
  float firstTurn = -1;
  for (; frames < 400 && body->position().y > 25.0f; ++frames) {
    Frames(1);
    worst = std::max(worst, Gap());
    if (firstTurn < 0 && body->rotation() - start >= 360.0f) firstTurn = frames * 0.02f;
  }
  ASSERT_GT(firstTurn, 0) << "the held flip never finished a turn";
  EXPECT_GE(firstTurn, 0.6f);
  EXPECT_LE(firstTurn, 1.4f);
  controller->StopFlipping();
  // Down onto the ground and driving on, whatever the landing.
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    worst = std::max(worst, Gap());
  }
  EXPECT_LT(worst, kAxleTolerance);
}

// Whole races as the game runs them: half-size cars, flips over the jumps, banana crashes.
class RaceScaleRaceTest : public testing_support::EngineTest {
 protected:
  RaceScaleRaceTest() {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    drawHeadless = false;
    frameTime = 1.0f / 60.0f;
  }
};

TEST_F(RaceScaleRaceTest, EveryCarHoldsItsWheelsThroughFlipsLandingsAndBananaCrashes) {
  engine::Application::Shutdown();
  seed = 3;
  EngineTest::SetUp();
  ASSERT_TRUE(initialised);
  zk::RaceDemoDirector::Settings s;
  s.seed = 3;
  s.difficulty = zk::Difficulty::Hard;
  s.quitWhenDone = false;
  auto* director = engine::GameObject::Create("RaceDemo")->AddComponent<zk::RaceDemoDirector>();
  director->Begin(s);
  float worst = 0;
  int hits = 0;
  for (int i = 0; i < 100000 && !director->Done(); ++i) {
    engine::Application::Step();
    worst = std::max(worst, WorstAxleGap());
    if (auto* race = engine::FindObjectOfType<zk::RaceController>())
      hits = std::max(hits, race->BananaHits());
  }
  ASSERT_TRUE(director->Succeeded());
  EXPECT_GT(hits, 0) << "the race had a banana crash";
  EXPECT_LT(worst, kAxleTolerance);
}

}  // namespace
