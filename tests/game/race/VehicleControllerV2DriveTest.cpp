/*
 * Drives a complete vehicle over simple ground and checks engine, boost, brake, freezing, slow
 * motion, ground detection, debris and the camera animator's bools. Each test lays the ground with
 * Block or Hill, places the car with Racer, then alternates between changing the controller, body
 * or race record and stepping frames. Control flows from the race record to the controller and
 * from there to the bodies and the animator, so most effects are read a frame or more after their
 * cause. Speeds are compared with values measured in the same run where possible, which keeps the
 * tests independent of exact tuning.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/race/VehicleControllerV2.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/Wheel.h"
#include "tests/game/race/DrivingFixture.h"

namespace {

class DriveTest : public driving_test::DrivingTest {
 protected:
  // Horizontal speed gained over `frames`.
  float Gain(int frames) {
    const float before = body->velocity().x;
    Frames(frames);
    return body->velocity().x - before;
  }
};

TEST_F(DriveTest, TheEngineDrivesUpToMaxSpeedAndClimbsASteepHill) {
  Hill({{-30, 0}, {60, 0}, {120, 42}, {200, 42}});  // 35 degrees up
  Racer({0, 1.5f});
  Frames(250);
  EXPECT_GT(body->velocity().x, 35.0f);
  EXPECT_LT(glm::length(body->velocity()), controller->maxSpeed + 5.0f);
  // Over the top without stalling.
  for (int i = 0; i < 400 && body->position().x < 125.0f; ++i) Frames(1);
  EXPECT_GT(body->position().x, 125.0f);
  EXPECT_GT(body->position().y, 40.0f);
}

TEST_F(DriveTest, BoostPushesOnlyOnTheGroundBelowMaxSpeedAndRunsDownAnyway) {
  Block(-50, 0, 2000);
  Racer({0, 1.5f});
  Frames(20);
  ASSERT_LT(body->velocity().x, 30.0f);
  // The unboosted gain is the yardstick for the boosted one, so it has to be taken before Boost
  // and well below max speed, where the engine still pulls.
  const float plain = Gain(5);
  controller->Boost(3, 1);
  Frames(1);
  ASSERT_TRUE(controller->IsBoosting());
  EXPECT_GT(Gain(5), 2.5f * plain) << "on the ground below max speed";

  // At max speed the boost adds nothing.
  body->SetVelocity({controller->maxSpeed + 5.0f, 0});
  Frames(1);
  EXPECT_LT(body->velocity().x, controller->maxSpeed + 5.0f);

  // In the air it adds nothing either, but its time still runs down.
  body->SetPosition({body->position().x, 60});
  body->SetVelocity({20, 0});
  controller->Boost(0, 1);
  Frames(1);
  ASSERT_FALSE(controller->IsGrounded());
  const float left = controller->TotalBoostTime();
  const float boosted = Gain(5);
  // Five frames of 0.02 s use up 0.1 s of boost time.
  EXPECT_NEAR(controller->TotalBoostTime(), left - 0.1f, 1e-4f);
  Frames(150);
  ASSERT_FALSE(controller->IsBoosting());
  // The same height and speed as before, again with one frame to settle, so the two gains differ
  // only in whether a boost is running. After the 150 frames above, three seconds, the boost has
  // run out.
  body->SetPosition({body->position().x, 60});
  body->SetVelocity({20, 0});
  Frames(1);
  EXPECT_NEAR(Gain(5), boosted, 0.05f);
}

TEST_F(DriveTest, AfterTheFinishOnlyTheBrakeActs) {
  Block(-50, 0, 2000);
  Racer({0, 1.5f});
  Frames(150);
  const float speed = body->velocity().x;
  ASSERT_GT(speed, 20.0f);
  controller->Boost(5, 1);
  // The race ends with a fresh boost pending, so the slowing below also shows that the boost no
  // longer pushes.
  raceInfo->EndRace();
  EXPECT_FALSE(controller->IsEngineOn());
  // No drive, drag or boost: the brake and the wheels slow it, step after step.
  float last = speed;
  for (int i = 0; i < 10; ++i) {
    Frames(5);
    EXPECT_LT(body->velocity().x, last);
    last = body->velocity().x;
  }
  EXPECT_FALSE(controller->IsBoosting());
  EXPECT_LT(last, speed - 1.0f);
}

TEST_F(DriveTest, CameraStateBoolsFollowTheRace) {
  Block(-50, 0, 400);
  // With false the race is not started yet, which leaves the intro states visible until StartRace.
  Racer({0, 1.5f}, false);
  EXPECT_TRUE(animator->GetBool("intro"));
  EXPECT_TRUE(animator->GetBool("starting"));
  EXPECT_FALSE(controller->HasLanded());
  raceInfo->StartRace();
  Frames(2);
  EXPECT_FALSE(animator->GetBool("intro"));
  EXPECT_FALSE(animator->GetBool("starting"));
  EXPECT_TRUE(controller->HasLanded());  // the scene's states: intro over, normal driving

  controller->Boost(2, 1);
  Frames(2);
  EXPECT_TRUE(animator->GetBool("boosting"));
  controller->StartFlipping();
  Frames(1);
  EXPECT_TRUE(animator->GetBool("flipping"));
  EXPECT_TRUE(controller->IsLanding());
  // While a banana skin flies the battle camera has the screen.
  animator->SetBool("battling", true);
  // The flip has not been stopped at this point; its bool drops because battling overrides it.
  Frames(1);
  EXPECT_FALSE(animator->GetBool("boosting"));
  EXPECT_FALSE(animator->GetBool("flipping"));
  EXPECT_FALSE(animator->GetBool("landing"));
  animator->SetBool("battling", false);
  controller->StopFlipping();

  raceInfo->EndRace();
  Frames(1);
  EXPECT_TRUE(animator->GetBool("ending"));
  EXPECT_TRUE(animator->GetBool("starting"));
}

TEST_F(DriveTest, TheTeamIdlesStandingAcceleratesDrivingOffAndLeansBackBraking) {
  Block(-50, 0, 2000);
  // Set before Racer so that the vehicle comes with its team and teamAnim can be used right after.
  seatTeam = true;
  Racer({0, 1.5f}, false, 100);
  engine::AnimationState* state = controller->GetVehicle()->teamAnim->animationState();
  // Looks up track 0 anew at each call, because the entry is replaced when the animation changes.
  // An empty track gives an empty string.
  auto current = [state] {
    const engine::TrackEntry* e = state->GetCurrent(0);
    return e != nullptr ? e->animationName() : std::string();
  };
  EXPECT_EQ(current(), "idle");
  EXPECT_TRUE(state->GetCurrent(0)->loop());
  raceInfo->StartRace();
  Frames(5);
  EXPECT_EQ(current(), "accelerate");
  EXPECT_FALSE(state->GetCurrent(0)->loop());
  Frames(100);
  raceInfo->EndRace();
  // Halving the speed within one frame is a far sharper drop than the brake alone would give, so
  // the braking animation is due at the very next frame.
  body->SetVelocity({body->velocity().x * 0.5f, 0});  // a hard stop
  Frames(1);
  EXPECT_EQ(current(), "decelerate");
}

// The far-side wheel copies only follow their wheels: starting the car must not put them into
// the simulation, where they would collide with the ground.
TEST_F(DriveTest, FreezingHoldsEveryBodyAndStartingReleasesOnlyTheRealOnes) {
  Block(-50, 0, 400);
  Racer({0, 1.5f}, false);
  zk::Vehicle* v = controller->GetVehicle();
  controller->FreezeCar();
  EXPECT_FALSE(body->simulated());
  for (zk::Wheel* w : v->wheels) EXPECT_FALSE(w->rb->simulated());
  const glm::vec2 held = body->position();
  Frames(20);
  // Exact equality is right here: a body outside the simulation is not integrated, so not even
  // rounding may move it.
  EXPECT_EQ(body->position(), held);
  raceInfo->StartRace();
  // Checked without a frame in between: the release happens inside StartRace itself.
  EXPECT_TRUE(body->simulated());
  int fakes = 0;
  for (zk::Wheel* w : v->wheels) {
    EXPECT_EQ(w->rb->simulated(), !w->isFakeWheel);
    fakes += w->isFakeWheel ? 1 : 0;
  }
  // Makes sure the loop really met wheel copies; on a vehicle without them the check above would
  // pass and prove nothing.
  EXPECT_EQ(fakes, 2);
  Frames(20);
  EXPECT_GT(body->position().x, held.x + 1.0f);
}

TEST_F(DriveTest, SlowMotionShortensTheStepAndAPauseKeepsIt) {
  Block(-50, 0, 400);
  Racer({0, 1.5f});
  EXPECT_FLOAT_EQ(controller->BaseFixedDeltaTime(), 0.02f);
  Frames(10);
  EXPECT_NEAR(raceInfo->RaceTime(), 0.2f, 1e-4f);
  // The first slowed step comes once a whole old step of scaled time has gathered.
  engine::Time::SetTimeScale(0.1f);
  // Each 0.02 s frame now adds 0.002 s of scaled time. Ten frames gather one old step of 0.02 s,
  // and the eleventh already runs with the new length, 0.02 * 0.1 = 0.002. Race time grows by 11 *
  // 0.002 = 0.022 s.
  Frames(11);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.002f);
  EXPECT_NEAR(raceInfo->RaceTime(), 0.2f + 0.022f, 1e-4f);  // race time is scaled time
  // A paused game runs no physics step; the length stays usable for the resume.
  engine::Time::SetTimeScale(0);
  Frames(2);
  // Multiplying the base step by a time scale of 0 would give a step of zero length, so the last
  // usable length is kept instead.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.002f);
  engine::Time::SetTimeScale(1);
  Frames(12);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(DriveTest, OnlyGroundAndPlatformCountAsGroundAndNothingBelowIsGround) {
  // The car hangs 30 units up. Over Ground or Platform that distance is measured and it counts as
  // airborne; a block on another layer is not seen, which is the same as nothing below and counts
  // as grounded.
  struct Case {
    const char* layer;  // nullptr: nothing at all below
    bool grounded;
  } cases[] = {
      {nullptr, true}, {"Ground", false}, {"Platform", false}, {"Default", true}, {"Pickup", true}};
  for (const Case& c : cases) {
    // Each case gets a fresh world, otherwise the block and car of the case before would still be
    // there.
    TearDown();
    SetUp();
    if (c.layer != nullptr) Block(-50, 0, 400, 2, engine::Layers::NameToLayer(c.layer));
    Racer({0, 30}, true, 1);
    Frames(1);
    EXPECT_EQ(controller->IsGrounded(), c.grounded) << (c.layer ? c.layer : "none");
    if (c.layer == nullptr) {
      EXPECT_FLOAT_EQ(controller->DistFromGround(), 0.0f);
    }
  }
}

TEST_F(DriveTest, EachDebrisObjectSlowsTheCarOnce) {
  Block(-50, 0, 2000);
  Racer({0, 1.5f});
  Frames(100);
  auto* log = engine::GameObject::Create("Log");
  log->SetLayer(engine::Layers::NameToLayer("Debris"));
  auto* logCollider = log->AddComponent<engine::BoxCollider2D>();
  auto* other = engine::GameObject::Create("Log2");
  other->SetLayer(engine::Layers::NameToLayer("Debris"));
  auto* otherCollider = other->AddComponent<engine::BoxCollider2D>();

  const float v0 = body->velocity().x;
  // The trigger is called directly and no frame runs between the calls, so engine and drag cannot
  // blur the speeds. The repeated log leaves the speed as it is while the second log cuts it
  // again, so the limit goes by object and not by time.
  controller->OnVehicleTrigger(logCollider);
  const float v1 = body->velocity().x;
  EXPECT_LT(v1, 0.9f * v0);
  EXPECT_GT(v1, 0.0f) << "slowed, not thrown back";
  controller->OnVehicleTrigger(logCollider);
  EXPECT_FLOAT_EQ(body->velocity().x, v1);
  controller->OnVehicleTrigger(otherCollider);
  EXPECT_LT(body->velocity().x, v1);
  // The camera bumps for half a second.
  Frames(1);
  EXPECT_TRUE(animator->GetBool("bump"));
  // With the frame above this makes 0.62 s, just past the half second.
  Frames(30);
  EXPECT_FALSE(animator->GetBool("bump"));
  controller->OnVehicleTrigger(nullptr);  // a collider already gone: nothing
}

TEST_F(DriveTest, TheControllerLetsGoOfTheRaceRecordWhenDestroyed) {
  Block(-50, 0, 400);
  Racer({0, 1.5f}, false);
  // The race record outlives the controller. If its start and end events still reached the
  // destroyed object, the calls below would touch freed memory; getting to the end is the whole
  // check.
  engine::Destroy(controller->gameObject());
  Frames(1);
  raceInfo->StartRace();
  raceInfo->EndRace();
  Frames(2);
  SUCCEED();
}

}  // namespace
