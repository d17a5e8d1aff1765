/*
 * Puts built vehicles through the engine's 2D physics and checks what moves, what stays put and
 * what comes back to rest. The tests build a vehicle from the fixture's data, switch a mode on or
 * off, step frames and compare poses, velocities and colliders with copies taken earlier. Where a
 * start pose matters it is set before physics goes on. Trigger contacts are gathered by a small
 * controller added to the vehicle.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/tween/Tweens.h"
#include "game/race/BaseVehicleController.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/Wheel.h"
#include "game/vehicle/WheelSlot.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using zk::Vehicle;

// Counts the trigger contacts the vehicle passes on.
class TriggerLog : public zk::BaseVehicleController {
 public:
  void OnVehicleTrigger(engine::Collider2D* other) override { seen.push_back(other); }
  // Contacts in order of arrival; the colliders belong to the scene, not to this list.
  std::vector<engine::Collider2D*> seen;
};

class VehiclePhysicsTest : public vehicle_test::VehicleTest {
 protected:
  // A flat static floor whose top is at y = 0.
  void Floor(float x = 0.0f) {
    auto* g = engine::GameObject::Create("Floor");
    g->SetLayer(engine::Layers::NameToLayer("Ground"));
    g->transform()->SetPosition({x, -0.5f, 0});
    // The box is 400 wide around x, so with x = 100 the floor reaches from -100 to 300 and a
    // rolling vehicle cannot leave it.
    g->AddComponent<engine::BoxCollider2D>()->SetSize({400, 1});
  }
  // Every real wheel still hangs close to its axle.
  static void ExpectWheelsOnAxles(Vehicle* v, float tolerance) {
    for (zk::WheelSlot* s : {v->frontWheelSlot, v->rearWheelSlot}) {
      // The cut to vec2 drops z, so a wheel drawn at another depth than its slot does not count as
      // off its axle.
      const glm::vec3 d = s->wheel->transform()->position() - s->transform()->position();
      EXPECT_LT(glm::length(glm::vec2(d)), tolerance) << s->name();
    }
  }
};

TEST_F(VehiclePhysicsTest, AVehicleMovedToItsStartAfterBuildingDrivesOnItsOwnAxles) {
  Floor(100.0f);
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  // Placed at the start, slightly tilted, as the race drops its racers.
  v->transform()->SetPosition({100.0f, 1.5f, 0});
  v->transform()->SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)));
  // Physics goes on after the move, so the joints have to hold at the new place and tilt and not
  // where the vehicle was built.
  v->SetPhysics(true);
  // Fake wheels must stay out of the simulation altogether: body, collider and joint off. The real
  // ones hang on the vehicle's own body.
  for (zk::Wheel* w : v->wheels) {
    EXPECT_EQ(w->rb->simulated(), !w->isFakeWheel);
    EXPECT_EQ(w->circleCollider->enabled(), !w->isFakeWheel);
    EXPECT_EQ(w->wheelJoint->enabled(), !w->isFakeWheel);
    if (!w->isFakeWheel) {
      EXPECT_EQ(w->wheelJoint->connectedBody(), v->rb);
    }
  }
  Frames(150);
  ExpectWheelsOnAxles(v, 0.3f);
  // Settled on its wheels on the floor, not in it.
  EXPECT_NEAR(v->transform()->position().x, 100.0f, 1.0f);
  EXPECT_GT(v->transform()->position().y, 0.6f);
  EXPECT_LT(v->transform()->position().y, 1.4f);
  // The default wheels differ in size: the front centre should rest at 0.42 and the rear at 0.42 +
  // 0.08 = 0.50, each within 0.06.
  for (zk::WheelSlot* s : {v->frontWheelSlot, v->rearWheelSlot})
    EXPECT_NEAR(s->wheel->transform()->position().y, 0.42f + (s->isFrontWheel ? 0.0f : 0.08f),
                0.06f);
}

TEST_F(VehiclePhysicsTest, SwitchingPhysicsOffAndOnKeepsPoseAndMotion) {
  auto data = Data("Truck");
  Vehicle* v = BuildVehicle(*data);
  // There is no floor in this test, so the vehicle is in free fall throughout and any stop comes
  // from the switch.
  v->transform()->SetPosition({0, 20, 0});
  v->SetPhysics(true);
  v->rb->SetVelocity({6, 0});
  Frames(10);
  const glm::vec2 pos = v->rb->position();
  const glm::vec2 vel = v->rb->velocity();
  const glm::vec3 wheelPos = v->frontWheelSlot->wheel->transform()->position();
  v->SetPhysics(false);
  EXPECT_FALSE(v->rb->simulated());
  Frames(20);
  // Compared exactly, without a tolerance: 20 frames with physics off may not move the body or the
  // wheel at all.
  EXPECT_EQ(v->rb->position(), pos);
  EXPECT_EQ(v->frontWheelSlot->wheel->transform()->position(), wheelPos);
  for (zk::Wheel* w : v->wheels) EXPECT_FALSE(w->circleCollider->enabled());
  v->SetPhysics(true);
  // Checked before the next frame, as gravity would change the velocity in the first step.
  EXPECT_EQ(v->rb->velocity(), vel);
  Frames(5);
  EXPECT_GT(v->rb->position().x, pos.x);
  EXPECT_LT(v->rb->position().y, pos.y);
  ExpectWheelsOnAxles(v, 0.35f);
}

TEST_F(VehiclePhysicsTest, PaintingPhysicsMakesTheBodyKinematicWithItsPaintColliders) {
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  ASSERT_EQ(v->paintColliders.size(), 2u);
  for (auto* c : v->paintColliders) EXPECT_FALSE(c->enabled());
  v->EnablePaintingPhysics();
  // Still simulated though kinematic; the body takes part in physics but does not fall.
  EXPECT_TRUE(v->rb->simulated());
  EXPECT_TRUE(v->rb->isKinematic());
  for (auto* c : v->paintColliders) EXPECT_TRUE(c->enabled());
  Frames(10);
  EXPECT_EQ(v->transform()->position(), glm::vec3(0.0f));  // kinematic: no fall
  v->DisablePaintingPhysics();
  EXPECT_FALSE(v->rb->simulated());
  // The body type has to go back to Dynamic, or the vehicle would hang in the air when physics is
  // next switched on.
  EXPECT_EQ(v->rb->bodyType(), engine::RigidbodyType2D::Dynamic);
  for (auto* c : v->paintColliders) EXPECT_FALSE(c->enabled());
}

TEST_F(VehiclePhysicsTest, TriggerContactsReachTheController) {
  auto data = Data("Buggy");
  Vehicle* v = BuildVehicle(*data);
  auto* coin = engine::GameObject::Create("Coin");
  coin->transform()->SetPosition({0, -3, 0});
  auto* trigger = coin->AddComponent<engine::BoxCollider2D>();
  trigger->SetIsTrigger(true);
  v->transform()->SetPosition({0, 0, 0});
  v->SetPhysics(true);
  Frames(40);  // falls through the coin: no controller, nothing to tell
  auto* log = v->gameObject()->AddComponent<TriggerLog>();
  v->SetController(log);
  // The vehicle has fallen past the coin's first place by now, so the coin is put 4 units below
  // wherever it is.
  coin->transform()->SetPosition(
      {v->transform()->position().x, v->transform()->position().y - 4, 0});
  Frames(40);
  // Stops the test here on an empty list, since front() below needs an entry.
  ASSERT_FALSE(log->seen.empty());
  EXPECT_EQ(log->seen.front(), trigger);
}

TEST_F(VehiclePhysicsTest, WorkshopBounceDipsAndComesBackWithoutDrift) {
  auto data = Data("Buggy");
  data->SetPart(Item<zk::PartData>("Horn"), 1);
  Vehicle* v = BuildVehicle(*data);
  engine::Transform* bodyT = v->body->transform();
  engine::Transform* slotT = v->partSlots[1]->transform();
  const float bodyY = bodyT->position().y;
  const float slotY = slotT->position().y;
  v->FakeBounceAll();
  float lowest = bodyY;
  // The lowest point is gathered frame by frame, because the depth is reached in passing and a
  // single reading could miss it.
  for (int i = 0; i < 13; ++i) {
    Frames(1);
    lowest = std::min(lowest, bodyT->position().y);
  }
  EXPECT_NEAR(lowest, bodyY - Vehicle::kBounceDepth, 0.01f);
  v->FakeBounceAll();  // a second tap halfway through
  Frames(5);
  // Taps that land during a running bounce must not take the dipped height as the new rest height,
  // or the body would sink a little with each one.
  v->FakeBounceAll();
  Frames(30);
  EXPECT_NEAR(bodyT->position().y, bodyY, 1e-4f);
  EXPECT_NEAR(slotT->position().y, slotY, 1e-4f);
  // With no tween left, the heights above are the final ones and not a passing value.
  EXPECT_FALSE(engine::Tweens::IsTweening(bodyT));
}

}  // namespace
