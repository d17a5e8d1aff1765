#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/physics2d/demo/DemoCar.h"
#include "engine/spline/SplineShape.h"
#include "tests/support/EngineFixture.h"

namespace {

class WheelCarDeterminismTest : public testing_support::EngineTest {
 protected:
  static std::uint64_t Mix(std::uint64_t h, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
  }
  // Drives a car over the hills for 10 s and hashes every body's final state bit for bit.
  std::uint64_t Run(glm::vec2* finalPosition = nullptr) {
    engine::Application::Shutdown();
    SetUp();
    engine::DemoCar::BuildTrack(40, 12.0f, 7, 16);
    engine::DemoCar* car = engine::DemoCar::Build({6, 0.5f});
    Frames(500);  // 10 s at 0.02
    std::uint64_t h = 1469598103934665603ull;
    for (engine::Rigidbody2D* rb : {car->body, car->frontWheel, car->rearWheel}) {
      h = Mix(Mix(Mix(h, rb->position().x), rb->position().y), rb->rotation());
      h = Mix(Mix(Mix(h, rb->velocity().x), rb->velocity().y), rb->angularVelocity());
    }
    if (finalPosition) *finalPosition = car->body->position();
    return h;
  }
};

TEST_F(WheelCarDeterminismTest, TenSecondsOverSplineGroundReplayBitForBit) {
  glm::vec2 at;
  const std::uint64_t first = Run(&at);
  EXPECT_EQ(Run(), first);
  EXPECT_EQ(Run(), first);
  // Changes when the solver, the step or the car change: re-record it deliberately.
  EXPECT_EQ(first, 7305703575030066247ull);
  // It really drove over the hills and stayed on the ground.
  EXPECT_GT(at.x, 100.0f);
  EXPECT_GT(at.y, -10.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(WheelCarDeterminismTest, WheelsHangOnSprungAxlesAndCanBeSwitchedOff) {
  engine::DemoCar::BuildTrack(10, 12.0f, 1, 8);
  engine::DemoCar* car = engine::DemoCar::Build({6, 0.5f});
  car->driveForce = 0;
  Frames(100);
  auto* joint = car->frontWheel->GetComponent<engine::WheelJoint2D>();
  ASSERT_TRUE(joint->isConnected());
  // The body settles on its springs: the axle is compressed, the wheel stays under the body.
  EXPECT_GT(joint->jointTranslation(), 0.01f);
  EXPECT_NEAR(car->frontWheel->position().x - car->body->position().x, 1.4f, 0.1f);
  const glm::vec2 held = car->frontWheel->position() - car->body->position();
  joint->SetEnabled(false);
  EXPECT_FALSE(joint->isConnected());
  car->rearWheel->GetComponent<engine::WheelJoint2D>()->SetEnabled(false);
  Frames(50);
  // Without its axles the wheels no longer keep their place under the body.
  EXPECT_GT(glm::length(car->frontWheel->position() - car->body->position() - held), 0.3f);
  joint->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(joint->isConnected());
}

// The race builds a vehicle with physics off, scales it to half size, then connects the wheels
// at their new places and switches physics on.
TEST_F(WheelCarDeterminismTest, AVehicleScaledBeforeItsPhysicsStartsDrivesAtItsNewSize) {
  engine::DemoCar::BuildTrack(20, 12.0f, 3, 8);
  engine::DemoCar* car = engine::DemoCar::Build({6, 2.0f});
  engine::Rigidbody2D* wheels[2] = {car->frontWheel, car->rearWheel};
  car->body->SetSimulated(false);
  for (auto* w : wheels) {
    w->SetSimulated(false);
    w->GetComponent<engine::WheelJoint2D>()->SetEnabled(false);
  }
  Frames(2);
  car->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
  for (auto* w : wheels) {
    auto* joint = w->GetComponent<engine::WheelJoint2D>();
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor(glm::vec2(w->transform()->position() - car->transform()->position()));
    joint->SetEnabled(true);
    w->SetSimulated(true);
  }
  car->body->SetSimulated(true);
  Frames(250);
  const glm::vec2 offset = car->frontWheel->position() - car->body->position();
  const float angle = car->body->rotation() * engine::Mathf::Deg2Rad;
  // In the body's frame the front wheel hangs at half its old offset, a little compressed.
  const glm::vec2 local(std::cos(angle) * offset.x + std::sin(angle) * offset.y,
                        -std::sin(angle) * offset.x + std::cos(angle) * offset.y);
  EXPECT_NEAR(local.x, 0.7f, 0.05f);
  EXPECT_GT(local.y, -0.45f);
  EXPECT_LT(local.y, -0.1f);
  EXPECT_GT(car->body->position().x, 30.0f);  // and it drove off
  EXPECT_NEAR(car->frontWheel->GetComponent<engine::CircleCollider2D>()->boundsMax().x -
                  car->frontWheel->GetComponent<engine::CircleCollider2D>()->boundsMin().x,
              0.6f, 0.02f);
}

}  // namespace
