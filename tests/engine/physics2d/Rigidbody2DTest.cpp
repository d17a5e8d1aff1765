/*
 * Checks the motion of rigid bodies against values worked out by hand: forces, spin, drag, body
 * types, moves by code and changes of time step. Bodies come from a helper that spaces them apart,
 * and the main fixture removes gravity, so a test sees just the effects it asks for. Frames
 * advances the simulation, with one 0.02 s step per frame unless a test changes the time settings.
 * Setters and impulses show in the body at once, while forces and moves of the object take effect
 * in the next step.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ForceMode2D;
using engine::GameObject;
using engine::Rigidbody2D;

class Rigidbody2DTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Physics2D::SetGravity({0, 0});
  }
  // Each new body stands 10 units right of the last, so the unit boxes do not touch. Angular drag
  // is cleared so that a given spin stays constant. Tests that expect a body at the origin rely on
  // being the first to call this.
  Rigidbody2D* Body(float mass) {
    GameObject* go = GameObject::Create("body");
    go->transform()->SetPosition({10.0f * static_cast<float>(count++), 0, 0});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>();
    rb->SetMass(mass);
    rb->SetAngularDrag(0);
    return rb;
  }
  int count = 0;
};

TEST_F(Rigidbody2DTest, ForceActsOverTheStepImpulseAtOnce) {
  struct Case {
    ForceMode2D mode;
    float mass, force, expected;  // velocity after one 0.02 s step
  } cases[] = {
      {ForceMode2D::Force, 2.0f, 10.0f, 10.0f / 2.0f * 0.02f},
      {ForceMode2D::Impulse, 2.0f, 10.0f, 10.0f / 2.0f},
      {ForceMode2D::Force, 0.5f, 100.0f, 100.0f / 0.5f * 0.02f},
      {ForceMode2D::Impulse, 0.5f, 100.0f, 100.0f / 0.5f},
  };
  for (const auto& c : cases) {
    Rigidbody2D* rb = Body(c.mass);
    rb->AddForce({c.force, 0}, c.mode);
    Frames(1);
    // The tolerance grows with the expected speed: about 0.0001 near zero, but 0.02 at 200, where
    // floats are coarser.
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f * (1 + c.expected));
    Frames(1);  // a force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f * (1 + c.expected));
    engine::Destroy(rb->gameObject());
    // Destroy takes effect with the next frame; only then is the place at the origin free, and the
    // counter can go back to 0.
    Frames(1);
    count = 0;
  }
}

TEST_F(Rigidbody2DTest, TorqueAndForceAtAPointTurnTheBody) {
  Rigidbody2D* rb = Body(1.0f);
  const float inertia = rb->inertia();
  // For a box the inertia is mass * (width² + height²) / 12, here 2 / 12.
  EXPECT_NEAR(inertia, 1.0f / 6.0f, 1e-4f);  // unit square of mass 1
  rb->AddTorque(1.0f, ForceMode2D::Impulse);
  // No frame runs, so the impulse has to act immediately: 1 divided by 1/6 gives 6 radians a
  // second, while the body reports degrees.
  EXPECT_NEAR(rb->angularVelocity(), 6.0f * engine::Mathf::Rad2Deg, 1e-2f);
  rb->SetAngularVelocity(0);
  // The body is at the origin, so the lever arm is 0.5 and the torque 0.5 * 1. Divided by 1/6 that
  // gives 3 radians a second, and the push also moves the centre at 1 / 1 = 1.
  rb->AddForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);  // torque 0.5
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
  EXPECT_NEAR(rb->angularVelocity(), 3.0f * engine::Mathf::Rad2Deg, 1e-2f);
}

TEST_F(Rigidbody2DTest, RotationKeepsCountingThroughAFullFlip) {
  Rigidbody2D* rb = Body(1.0f);
  rb->SetAngularVelocity(720.0f);
  Frames(50);  // 1 s
  // Two full turns read as 720, not 0: the body accumulates its angle, which lets game code count
  // flips.
  EXPECT_NEAR(rb->rotation(), 720.0f, 0.5f);
  // The object shows the same angle, wrapped.
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 0.0f, 0.5f);
  rb->SetRotation(-30.0f);
  EXPECT_NEAR(rb->rotation(), -30.0f, 1e-4f);
  // -30 + 360 = 330; the object is updated by SetRotation itself, without a step.
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 330.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, FastMotionIsNotClippedByPerStepCaps) {
  // One 0.02 s step would allow only 2 units and a quarter turn.
  Rigidbody2D* mover = Body(1.0f);
  // 150 units a second is 3 units per 0.02 s step, beyond the 2 named above.
  mover->SetVelocity({150, 0});
  Rigidbody2D* spinner = Body(1.0f);
  // The second body was created at x 10, right in the mover's path along y 0, so it is lifted out
  // of the way before the first step.
  spinner->transform()->SetPosition({0, 100, 0});
  mover->transform()->SetPosition({0, 0, 0});
  spinner->SetAngularVelocity(200.0f * engine::Mathf::Rad2Deg);
  Frames(50);
  EXPECT_NEAR(mover->position().x, 150.0f, 0.01f);
  EXPECT_NEAR(spinner->rotation(), 200.0f * engine::Mathf::Rad2Deg, 1.0f);
  EXPECT_GE(engine::Physics2D::lastSubsteps(), 4);  // 4 rad per 0.02 s step
}

TEST_F(Rigidbody2DTest, SwitchingSimulationOffKeepsState) {
  Rigidbody2D* rb = Body(1.0f);
  rb->SetVelocity({3, 0});
  Frames(10);
  const glm::vec2 at = rb->position();
  rb->SetSimulated(false);
  Frames(10);
  // Exact comparison is right here: nothing may touch the state while simulation is off.
  EXPECT_EQ(rb->position(), at);
  EXPECT_EQ(rb->velocity(), glm::vec2(3, 0));
  rb->SetSimulated(true);
  Frames(10);
  // Motion resumes with the kept velocity: 3 units a second for 10 steps of 0.02 s is 0.6. The
  // time spent switched off is not made up.
  EXPECT_NEAR(rb->position().x, at.x + 0.6f, 1e-3f);
}

TEST_F(Rigidbody2DTest, GravityScaleDragAndBodyTypes) {
  // Overrides the zero gravity of the fixture for this test.
  engine::Physics2D::SetGravity({0, -10});
  Rigidbody2D* falling = Body(1.0f);
  Rigidbody2D* floating = Body(1.0f);
  floating->SetGravityScale(0);
  Rigidbody2D* kinematic = Body(1.0f);
  kinematic->SetBodyType(engine::RigidbodyType2D::Kinematic);
  kinematic->SetVelocity({0, 1});
  Rigidbody2D* dragged = Body(1.0f);
  dragged->SetGravityScale(0);
  dragged->SetDrag(1.0f);
  dragged->SetVelocity({10, 0});
  Frames(50);
  EXPECT_NEAR(falling->velocity().y, -10.0f, 1e-3f);
  EXPECT_EQ(floating->velocity(), glm::vec2(0));
  // A kinematic body ignores gravity and follows its velocity: 1 unit a second for 1 s.
  EXPECT_NEAR(kinematic->position().y, 1.0f, 1e-3f);
  // With drag 1, speed decays over 1 s to about 10 / e = 3.7. The bounds 5 and 3.33 admit the
  // slightly different results of the usual integration formulas but not a missing or doubled
  // drag.
  EXPECT_LT(dragged->velocity().x, 10.0f / 2.0f);
  EXPECT_GT(dragged->velocity().x, 10.0f / 3.0f);
}

TEST_F(Rigidbody2DTest, ObjectsMovedByCodeTakeTheirBodyAlong) {
  Rigidbody2D* rb = Body(1.0f);
  rb->SetVelocity({1, 0});
  Frames(1);
  rb->transform()->SetPosition({10, 20, 5});
  Frames(1);
  // The body first jumps to the object's new place and then takes the step: 10 + 1 * 0.02. The
  // jump itself must not show up as velocity.
  EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 20.0f, 1e-4f);
  EXPECT_EQ(rb->transform()->position().z, 5.0f);  // depth is the object's own
  EXPECT_EQ(rb->velocity(), glm::vec2(1, 0));
}

TEST_F(Rigidbody2DTest, BadNumbersAreRefused) {
  Rigidbody2D* rb = Body(1.0f);
  rb->SetVelocity({2, 0});
  rb->AddForce({NAN, 0});
  rb->AddTorque(INFINITY);
  rb->SetVelocity({NAN, 1});
  rb->SetPosition({INFINITY, 0});
  rb->SetMass(-1.0f);
  Frames(1);
  // A vector with one bad part is refused whole: the 1 in (NAN, 1) is not taken over either, so
  // the earlier velocity stands.
  EXPECT_EQ(rb->velocity(), glm::vec2(2, 0));
  EXPECT_EQ(rb->mass(), 1.0f);
  EXPECT_TRUE(std::isfinite(rb->position().x));
}

TEST_F(Rigidbody2DTest, ChildCollidersBelongToTheBodyAndFollowScale) {
  Rigidbody2D* rb = Body(1.0f);
  GameObject* child = GameObject::Create("child", rb->transform());
  child->transform()->SetLocalPosition({3, 0, 0});
  auto* circle = child->AddComponent<engine::CircleCollider2D>();
  Frames(1);
  EXPECT_EQ(circle->attachedRigidbody(), rb);
  // Mass is shared out by area: the box has 1 at x 0, the circle of radius 0.5 has 0.785 at x 3,
  // which puts the centre near 1.32.
  EXPECT_NEAR(rb->centerOfMass().x, 3.0f * 0.785f / (1.0f + 0.785f), 1e-2f);
  rb->transform()->SetLocalScale({2, 2, 1});
  Frames(1);
  // The parent's scale doubles both the child's offset and its radius: centre 3 * 2 = 6, radius 1,
  // so the circle spans 5 to 7.
  EXPECT_NEAR(circle->boundsMax().x - circle->boundsMin().x, 2.0f, 1e-3f);
  EXPECT_NEAR(circle->boundsMin().x, 5.0f, 1e-3f);
  // Just the body component goes, not the object; the child's collider has to let go of it and
  // stay in the world.
  engine::Destroy(rb);
  Frames(2);
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  EXPECT_TRUE(engine::Physics2D::Raycast({6, 10}, {0, -1}));  // static where it stands
}

}  // namespace

namespace {

class SlowMotionTest : public testing_support::EngineTest {};

// The race shortens the physics step with the time scale; motion per scaled second must stay.
TEST_F(SlowMotionTest, ShorterStepsAtRunTimeKeepMotionPerScaledSecond) {
  // The fixture here is the plain engine one, so gravity is switched off by hand.
  engine::Physics2D::SetGravity({0, 0});
  GameObject* go = GameObject::Create("body");
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<engine::CircleCollider2D>();
  rb->SetVelocity({10, 0});
  engine::Time::SetTimeScale(0.1f);
  // Time scale and step shrink by the same factor, so a 0.02 s frame still holds one step: 0.02 *
  // 0.1 = 0.002. Fifty of them at 10 units a second give 1 unit.
  engine::Time::SetFixedDeltaTime(0.002f);
  Frames(50);  // 1 s of real time, 0.1 s of game time, 50 physics steps
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(0.02f);
  Frames(50);
  // Back at full speed, one more second adds 10 units to the 1 already covered.
  EXPECT_NEAR(rb->position().x, 11.0f, 1e-3f);
}

}  // namespace

namespace {

// A body moved by code, then given a collider before the next step, must not bake the move into
// the collider's offset (the collider would end up twice as far away).
TEST_F(Rigidbody2DTest, ColliderAddedAfterACodeMoveSitsOnItsObject) {
  GameObject* go = GameObject::Create("mover");
  go->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  // This frame lets the body take its place at the origin. The move afterwards therefore leaves
  // object and body 5 units apart at the moment the collider is added.
  Frames(1);
  go->transform()->SetPosition({5, 0, 0});
  go->AddComponent<engine::BoxCollider2D>();
  Frames(1);
  EXPECT_NE(engine::Physics2D::OverlapPoint({5, 0}), nullptr);
  // An offset of 5 taken from the stale body, added to the body's later move of 5, would put the
  // box at 10.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({10, 0}), nullptr);
}

}  // namespace
