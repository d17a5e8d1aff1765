#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/demo/DemoCar.h"
#include "tests/support/EngineFixture.h"

namespace {

std::uint64_t Mix(std::uint64_t h, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return (h ^ bits) * 1099511628211ull;
}

// Hashes where game code sees the object in every fixed step.
class FixedStepWatcher : public engine::Component {
 public:
  void FixedUpdate() override {
    const glm::vec3 p = transform()->position();
    hash = Mix(Mix(Mix(hash, p.x), p.y), transform()->eulerAngles().z);
  }
  std::uint64_t hash = 1469598103934665603ull;
};

// Puts the object somewhere else from Update, once.
class Mover : public engine::Component {
 public:
  void Update() override {
    if (!to) return;
    transform()->SetPosition(*to);
    to.reset();
  }
  std::optional<glm::vec3> to;
};

class InterpolationTest : public testing_support::EngineTest {
 protected:
  InterpolationTest() { frameTime = 1.0f / 60.0f; }  // a display faster than the 50 Hz step

  engine::PhysicsWorld2D& world() { return *engine::PhysicsWorld2D::Instance(); }

  // A car over the hills for 10 s at 60 frames a second: the bodies' states and what its
  // FixedUpdate saw, bit for bit; `differed` tells whether a drawn pose was ever not the step's.
  std::uint64_t Drive(bool interpolate, bool* differed = nullptr) {
    engine::Application::Shutdown();
    SetUp();
    world().SetInterpolation(interpolate);
    engine::DemoCar::BuildTrack(40, 12.0f, 7, 16);
    engine::DemoCar* car = engine::DemoCar::Build({6, 0.5f});
    auto* watcher = car->body->gameObject()->AddComponent<FixedStepWatcher>();
    bool seen = false;
    for (int i = 0; i < 600; ++i) {
      Frames(1);
      const glm::vec3 drawn = car->body->transform()->position();
      seen = seen || drawn.x != car->body->position().x;
    }
    if (differed) *differed = seen;
    std::uint64_t h = watcher->hash;
    for (engine::Rigidbody2D* rb : {car->body, car->frontWheel, car->rearWheel}) {
      h = Mix(Mix(Mix(h, rb->position().x), rb->position().y), rb->rotation());
      h = Mix(Mix(Mix(h, rb->velocity().x), rb->velocity().y), rb->angularVelocity());
    }
    return h;
  }

  engine::Rigidbody2D* Glider() {
    auto* go = engine::GameObject::Create("Glider");
    go->AddComponent<engine::BoxCollider2D>();
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetDrag(0);
    rb->SetVelocity({3, 0});
    return rb;
  }
};

TEST_F(InterpolationTest, DrawnPosesLeaveTheSimulationAsItWasBitForBit) {
  bool differed = false;
  const std::uint64_t with = Drive(true, &differed);
  EXPECT_TRUE(differed);
  EXPECT_EQ(with, Drive(false));
  EXPECT_TRUE(errors.empty());
}

TEST_F(InterpolationTest, TheDrawnPoseMovesEvenlyEveryFrame) {
  for (bool interpolate : {false, true}) {
    engine::Application::Shutdown();
    SetUp();
    world().SetInterpolation(interpolate);
    engine::Rigidbody2D* rb = Glider();
    Frames(3);
    std::vector<float> steps;
    float last = rb->transform()->position().x;
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      steps.push_back(rb->transform()->position().x - last);
      last = rb->transform()->position().x;
    }
    const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    SCOPED_TRACE(interpolate);
    if (interpolate) {
      // 3 units a second at 60 frames: 0.05 every frame.
      EXPECT_NEAR(*lo, 0.05f, 1e-4f);
      EXPECT_NEAR(*hi, 0.05f, 1e-4f);
    } else {
      // Steps of 0.06 land on five frames out of six; the sixth repeats the pose.
      EXPECT_EQ(*lo, 0.0f);
      EXPECT_NEAR(*hi, 0.06f, 1e-4f);
    }
  }
}

TEST_F(InterpolationTest, AnObjectMovedByCodeTakesItsBodyAlong) {
  world().SetInterpolation(true);
  engine::Rigidbody2D* rb = Glider();
  auto* mover = rb->gameObject()->AddComponent<Mover>();
  Frames(5);
  mover->to = glm::vec3(40, 2, 0);
  Frames(1);  // moved in Update; the body follows at the next step
  Frames(3);
  EXPECT_NEAR(rb->position().x, 40.0f, 0.3f);
  EXPECT_NEAR(rb->position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(rb->transform()->position().x, rb->position().x, 0.07f);
  // Switching it off leaves the object where its body is.
  world().SetInterpolation(false);
  EXPECT_EQ(rb->transform()->position().x, rb->position().x);
}

}  // namespace
