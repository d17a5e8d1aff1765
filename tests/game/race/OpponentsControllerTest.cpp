/*
 * Takes opponent cars through a race: hook-up, freeze, start, driving, flips, a banana hit, debris
 * and stop. The Opponent helper builds a buggy, gives it to a controller, activates its physics
 * and lets it settle, so a test lays its ground first. Starting the race info then switches the
 * engines on. Tests of the random draws call a controller directly, with no vehicle. Frames last
 * 0.02 s, which turns the frame counts below into seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/race/OpponentsController.h"
#include "game/results/Difficulty.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/Wheel.h"
#include "tests/game/race/DrivingFixture.h"

namespace {

using zk::Difficulty;

// A buggy driven by the opponent controller over ground the test lays out.
class OpponentTest : public driving_test::DrivingTest {
 protected:
  // Plain pointers into the scene, good for as long as the opponent's objects live. The name hides
  // the inherited Racer method, which builds the player's car.
  struct Racer {
    zk::OpponentsController* controller = nullptr;
    engine::Rigidbody2D* body = nullptr;
    zk::Vehicle* vehicle = nullptr;
  };

  // Builds the opponent at `start`, activates its physics and lets it settle; the race is not
  // started unless asked.
  Racer Opponent(glm::vec2 start, bool startRace = false, Difficulty d = Difficulty::Medium,
                 int settleFrames = 60) {
    datas.push_back(Data("Buggy"));
    zk::Vehicle* v = BuildVehicle(*datas.back());
    v->transform()->SetPosition({start.x, start.y, 0});
    auto* go = engine::GameObject::Create("Opponent");
    auto* c = go->AddComponent<zk::OpponentsController>();
    // Set before Initialise, from which point the controller reacts to the race start.
    c->raceInfo = raceInfo;
    c->jumpPower = driving_test::kSceneJumpPower;
    c->Initialise(datas.back()->team, v, d);
    c->ActivatePhysics();
    // The car settles before the race starts, as it would otherwise drive off from `start` during
    // these frames.
    Frames(settleFrames);
    if (startRace) raceInfo->StartRace();
    return {c, v->rb, v};
  }

  engine::GameObject* Tagged(const char* tag, int layer = 0) {
    auto* g = engine::GameObject::Create(tag);
    g->SetTag(tag);
    g->SetLayer(layer);
    g->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    return g;
  }

  // Looks at inactive children too and stops at the first body that differs. Bodies of fake wheels
  // are left out, as they need not follow the car's state.
  static bool AllSimulated(zk::Vehicle* v, bool on) {
    for (engine::Rigidbody2D* rb : v->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
      const auto* w = rb->gameObject()->GetComponent<zk::Wheel>();
      if (w != nullptr && w->isFakeWheel) continue;
      if (rb->simulated() != on) return false;
    }
    return true;
  }

  // Holds the data of every car built, for the whole test. The unique_ptr keeps each address
  // unchanged when the vector grows.
  std::vector<std::unique_ptr<zk::VehicleData>> datas;
};

TEST_F(OpponentTest, InitialiseHooksTheVehicleUpAndActivationDropsItWithTheEngineOff) {
  Block(-50, 0, 400);
  datas.push_back(Data("Buggy"));
  zk::Vehicle* v = BuildVehicle(*datas.back());
  v->transform()->SetPosition({0, 6, 0});
  auto* c = engine::GameObject::Create("Opponent")->AddComponent<zk::OpponentsController>();
  c->raceInfo = raceInfo;

  // Nothing runs before Initialise, nor does the race start reach it.
  Frames(5);
  raceInfo->StartRace();
  EXPECT_FALSE(c->IsEngineOn());
  // Undoes the early start, so the race is not already running when the controller is hooked up.
  raceInfo->Reset();

  c->Initialise(datas.back()->team, v, Difficulty::Hard);
  EXPECT_TRUE(c->Initialised());
  EXPECT_TRUE(v->gameObject()->CompareTag("Opponent"));
  EXPECT_EQ(v->controller, c);
  EXPECT_EQ(c->vRB(), v->rb);
  EXPECT_EQ(c->GetDifficulty(), Difficulty::Hard);

  c->ActivatePhysics();
  // The car starts 6 above the track, which leaves it room for a fall of more than 1.
  const float y0 = v->rb->position().y;
  Frames(60);
  EXPECT_LT(v->rb->position().y, y0 - 1.0f) << "simulated: it drops onto the track";
  // The engine is off: it settles where it fell.
  EXPECT_FALSE(c->IsEngineOn());
  EXPECT_LT(std::abs(v->rb->velocity().x), 1.0f);
  EXPECT_NEAR(v->rb->position().x, 0.0f, 1.0f);
}

TEST_F(OpponentTest, FreezeHoldsItUntilTheRaceStartsAndStopFreezesItAgain) {
  Block(-50, 0, 2000);
  Racer r = Opponent({0, 2});
  r.controller->FreezeCar();
  EXPECT_FALSE(r.body->simulated());
  EXPECT_TRUE(AllSimulated(r.vehicle, false));
  const glm::vec2 at = r.body->position();
  Frames(30);
  // A body that is not simulated does not move at all, so exact equality holds.
  EXPECT_EQ(r.body->position(), at);

  raceInfo->StartRace();
  // The start handler runs inside StartRace: engine and physics are both on before the next frame.
  EXPECT_TRUE(r.controller->IsEngineOn());
  EXPECT_TRUE(r.body->simulated());
  EXPECT_TRUE(AllSimulated(r.vehicle, true));
  Frames(100);
  EXPECT_GT(r.body->position().x, at.x + 20.0f) << "drives off on its own";

  r.controller->StopCar();
  EXPECT_FALSE(r.controller->IsEngineOn());
  // StopCar does two things, engine off and bodies frozen. A car that should coast has to be
  // unfrozen afterwards.
  EXPECT_TRUE(AllSimulated(r.vehicle, false));
}

TEST_F(OpponentTest, DestroyedOpponentsNoLongerHearTheRaceStart) {
  Block(-50, 0, 400);
  Racer r = Opponent({0, 2});
  engine::Destroy(r.controller->gameObject());
  // Gives the destruction a frame to take effect before the race starts.
  Frames(1);
  raceInfo->StartRace();  // must not reach the destroyed controller
  Frames(2);
  // Getting this far is the check: a subscription left behind would have called into a destroyed
  // object.
  SUCCEED();
}

TEST_F(OpponentTest, MaxSpeedIsDrawnByDifficultyAsAWholeNumberInItsRange) {
  struct Case {
    Difficulty d;
    int lo, hi;  // hi excluded
  };
  const Case cases[] = {{Difficulty::Easy, 60, 100},
                        {Difficulty::Medium, 80, 130},
                        {Difficulty::Hard, 80, 100},
                        {static_cast<Difficulty>(7), 80, 130}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.d));
    auto* c = engine::GameObject::Create("Opponent")->AddComponent<zk::OpponentsController>();
    // The draw of the top speed needs neither a team nor a vehicle.
    c->Initialise(nullptr, nullptr, k.d);
    std::set<int> seen;
    // Each activation draws again. With at most 50 possible values, 2000 draws practically cannot
    // miss either end of the range.
    for (int i = 0; i < 2000; ++i) {
      c->ActivatePhysics();
      ASSERT_EQ(c->maxSpeed, std::floor(c->maxSpeed));
      seen.insert(static_cast<int>(c->maxSpeed));
    }
    EXPECT_EQ(*seen.begin(), k.lo);
    // The upper bound is excluded: Easy draws 60 to 99.
    EXPECT_EQ(*seen.rbegin(), k.hi - 1);
  }

  // The same seed draws the same speeds.
  auto* c = engine::GameObject::Create("Opponent")->AddComponent<zk::OpponentsController>();
  c->Initialise(nullptr, nullptr, Difficulty::Medium);
  auto draw = [c] {
    std::vector<float> s;
    for (int i = 0; i < 5; ++i) {
      c->ActivatePhysics();
      s.push_back(c->maxSpeed);
    }
    return s;
  };
  // The generator is shared, so both runs must start from the same state to give the same five
  // speeds.
  engine::Random::InitState(42);
  const auto first = draw();
  engine::Random::InitState(42);
  EXPECT_EQ(draw(), first);
}

TEST_F(OpponentTest, OnlyOpponentsAheadOfThePlayerGetExtraDragDrawnEachStep) {
  auto* c = engine::GameObject::Create("Opponent")->AddComponent<zk::OpponentsController>();
  struct Case {
    int pos, player;
    bool ahead;
  };
  // Position 0 is the front, so a lower number is further ahead. Being level with the player, as
  // in 3 against 3, does not count as ahead.
  for (const Case k : {Case{0, 3, true}, Case{2, 3, true}, Case{3, 3, false}, Case{5, 3, false},
                       Case{1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << k.pos << " vs " << k.player);
    c->SetCurrentPosition(k.pos, 6, k.player);
    EXPECT_EQ(c->CurrRacePostition, k.pos);
    EXPECT_EQ(c->PlayerPosition(), k.player);
    EXPECT_EQ(c->TotalRacers(), 6);
    std::set<float> factors;
    for (int i = 0; i < 500; ++i) {
      const float f = c->CatchUpFactor();
      if (k.ahead) {
        ASSERT_GE(f, 1.3f);
        ASSERT_LE(f, 1.6f);
      } else {
        ASSERT_EQ(f, 1.0f);
      }
      factors.insert(f);
    }
    if (k.ahead) {
      EXPECT_GT(factors.size(), 400u) << "drawn anew every time";
      // The outer 0.03 at each end is a tenth of the range from 1.3 to 1.6, so 500 even draws
      // practically always reach both. This shows that the whole range is used.
      EXPECT_LT(*factors.begin(), 1.33f);
      EXPECT_GT(*factors.rbegin(), 1.57f);
    }
  }
}

TEST_F(OpponentTest, TheCatchUpDragHoldsBackTheLeaderInTheDrivingStep) {
  // Two tracks far apart: one opponent leads the player, the other trails.
  Block(-50, 0, 3000);
  Block(-50, 200, 3000);
  Racer leader = Opponent({0, 2});
  Racer trailer = Opponent({0, 202});
  leader.controller->maxSpeed = trailer.controller->maxSpeed = 1000;  // drag never switched off
  // Each controller is given its own pair of positions: the first is ahead of a player in place 2,
  // the second behind a player in place 1.
  leader.controller->SetCurrentPosition(0, 3, 2);
  trailer.controller->SetCurrentPosition(2, 3, 1);
  raceInfo->StartRace();
  Frames(150);
  EXPECT_GE(leader.controller->LastCatchUpFactor(), 1.3f);
  EXPECT_EQ(trailer.controller->LastCatchUpFactor(), 1.0f);
  // Both cars are built alike and run for the same 3 seconds, so the extra drag accounts for the
  // gap in speed.
  EXPECT_GT(trailer.body->velocity().x, leader.body->velocity().x + 2.0f);
}

TEST_F(OpponentTest, AtOrAboveMaxSpeedNeitherDriveNorDragApplies) {
  // Same car twice, far apart: one running at its top speed, one coasting with the engine off.
  Block(-50, 0, 3000);
  Block(-50, 200, 3000);
  Racer running = Opponent({0, 2});
  Racer coasting = Opponent({0, 202});
  raceInfo->StartRace();
  coasting.controller->StopCar();
  // StopCar also froze the bodies, and the car must be simulated again to coast.
  coasting.controller->UnfreezeCar();
  ASSERT_FALSE(coasting.controller->IsEngineOn());
  Frames(10);
  running.controller->maxSpeed = 100;
  // Gives both cars the same speed, runs three frames and returns how much faster the running car
  // is. A result near 0 means that its engine and drag added nothing.
  auto gap = [&](float v) {
    running.body->SetVelocity({v, 0});
    coasting.body->SetVelocity({v, 0});
    Frames(3);
    return running.body->velocity().x - coasting.body->velocity().x;
  };
  // A little above the limit of 100, so that a small loss of speed over the three frames does not
  // bring the drive back.
  EXPECT_NEAR(gap(106), 0.0f, 0.3f);
  EXPECT_NEAR(gap(120), 0.0f, 0.3f);
  // Below it the drive pushes again.
  EXPECT_GT(gap(50), 1.5f);
}

TEST_F(OpponentTest, AboutHalfTheJumpTriggersFlipForOneSecondFromTheContact) {
  Block(-50, 0, 400);
  Racer r = Opponent({0, 2});
  engine::GameObject* ramp = Tagged("JumpTrigger");
  auto* collider = ramp->GetComponent<engine::BoxCollider2D>();
  int flips = 0;
  for (int i = 0; i < 60; ++i) {
    // The same collider is used every time: a jump trigger works again on each contact, unlike
    // debris, which counts once.
    r.controller->OnVehicleTrigger(collider);
    ASSERT_FALSE(r.controller->IsFlipping) << "the flip starts after a delay";
    Frames(11);  // 0.22 s: any flip has started
    const bool flipping = r.controller->IsFlipping;
    Frames(37);  // 0.96 s
    // Holds for both outcomes: a flip goes on, and a car that did not flip does not start late.
    ASSERT_EQ(r.controller->IsFlipping, flipping) << "holds until the second is up";
    Frames(4);  // 1.04 s
    ASSERT_FALSE(r.controller->IsFlipping);
    flips += flipping ? 1 : 0;
  }
  // Of 60 even chances about 30 succeed, with a standard deviation near 4, so chance alone rarely
  // leaves this range.
  EXPECT_GT(flips, 15);
  EXPECT_LT(flips, 45);
}

TEST_F(OpponentTest, AFlipHighInTheAirSpinsTheOpponentRound) {
  Block(-50, 0, 400);
  Racer r = Opponent({0, 2}, true);
  // High enough that the car does not land during the half second of spin.
  r.body->SetPosition({r.body->position().x, 150});
  r.body->SetVelocity({20, 0});
  // The grounded state is brought up to date in this frame. Right after the move it could still be
  // the one from the track.
  Frames(1);
  ASSERT_FALSE(r.controller->IsGrounded());
  const float before = r.body->rotation();
  r.controller->StartFlipping();
  EXPECT_FALSE(r.controller->ShouldJump()) << "no jump in the air";
  Frames(25);
  EXPECT_GT(r.body->rotation() - before, 90.0f) << "counter-clockwise spin";
  r.controller->StopFlipping();
  // Once the flip has stopped, the angle must lie within a single turn.
  EXPECT_GT(r.body->rotation(), -360.0f);
  EXPECT_LT(r.body->rotation(), 360.0f);
  EXPECT_EQ(r.controller->FlipCount, 0) << "opponents count no flips";
}

TEST_F(OpponentTest, AFlipOnTheGroundJumpsFirst) {
  Block(-50, 0, 400);
  Racer r = Opponent({0, 2}, true);
  Frames(10);
  ASSERT_TRUE(r.controller->IsGrounded());
  r.controller->StartFlipping();
  // StartFlipping merely asks for the jump. The next frame carries it out and clears the request.
  EXPECT_TRUE(r.controller->ShouldJump());
  Frames(1);
  EXPECT_FALSE(r.controller->ShouldJump());
  EXPECT_GT(r.body->velocity().y, 5.0f);
}

TEST_F(OpponentTest, ABananaHitTurnsItOverStopsItAndClearsItsSkins) {
  Block(-50, 0, 3000);
  Racer r = Opponent({0, 2}, true);
  Frames(100);
  // A Ref compares equal to null once its object is destroyed, which the checks after the next
  // frame rely on.
  engine::Ref<engine::GameObject> a = engine::GameObject::Create("BananaSkin");
  engine::Ref<engine::GameObject> b = engine::GameObject::Create("BananaSkin");
  r.controller->AddToBananaPool(a);
  r.controller->AddToBananaPool(b);
  // A null entry is ignored, so the count stays at two.
  r.controller->AddToBananaPool(nullptr);
  EXPECT_EQ(r.controller->BananaSkinCount(), 2u);

  const float rot = r.body->rotation();
  r.body->SetVelocity({30, 4});
  r.controller->crash();
  EXPECT_FALSE(r.controller->IsGrounded());
  // The hit turns the body within the call, so no frame is needed before these checks.
  EXPECT_NEAR(r.body->rotation(), rot + 180.0f, 1e-3f);
  // Only the sideways speed is taken away, and the vertical 4 stays.
  EXPECT_EQ(r.body->velocity(), glm::vec2(0, 4));
  // The list is empty at once, while the skin objects themselves are gone after the next frame.
  EXPECT_EQ(r.controller->BananaSkinCount(), 0u);
  Frames(1);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);

  // Upside down on the ground it rights itself and drives on.
  bool corrected = false;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    // Self-correction is a passing state, so it is remembered over the 3 seconds and must have
    // ended by the last frame.
    corrected = corrected || r.controller->CorrectingSelf();
  }
  EXPECT_TRUE(corrected);
  EXPECT_FALSE(r.controller->CorrectingSelf());
  const float x = r.body->position().x;
  Frames(100);
  EXPECT_GT(r.body->position().x, x + 10.0f);
  // The angle may have gone past a full turn, so it is reduced first: 710 becomes 350, which is 10
  // degrees from upright.
  EXPECT_LT(std::abs(zk::VehicleControllerV2::CalcShortestRot(std::fmod(r.body->rotation(), 360.0f),
                                                              0.0f)),
            30.0f);
}

TEST_F(OpponentTest, EachDebrisObjectSlowsItOnce) {
  Block(-50, 0, 400);
  Racer r = Opponent({0, 2});
  const int debrisLayer = engine::Layers::NameToLayer("Debris");
  ASSERT_GE(debrisLayer, 0);
  auto* log = Tagged("Log", debrisLayer)->GetComponent<engine::BoxCollider2D>();
  // Same name, tag and layer as the first log, so only the object itself can tell them apart.
  auto* other = Tagged("Log", debrisLayer)->GetComponent<engine::BoxCollider2D>();
  auto hit = [&](engine::Collider2D* c) {
    // The speed is set back to 40 before each contact, so every result shows the effect of that
    // contact alone.
    r.body->SetVelocity({40, 0});
    r.controller->OnVehicleTrigger(c);
    return r.body->velocity().x;
  };
  // One piece of debris must cost more than a tenth of the speed, within the trigger call itself.
  EXPECT_LT(hit(log), 36.0f);
  EXPECT_EQ(hit(log), 40.0f) << "the same log twice";
  EXPECT_LT(hit(other), 36.0f);
  EXPECT_EQ(hit(Tagged("Rock")->GetComponent<engine::BoxCollider2D>()), 40.0f) << "not debris";
  // A null collider must be accepted without a crash.
  r.controller->OnVehicleTrigger(nullptr);
}

// The controller has neither a vehicle nor a race info here, so every call has to cope with both
// missing.
TEST_F(OpponentTest, CallsBeforeInitialiseAreHarmless) {
  auto* c = engine::GameObject::Create("Opponent")->AddComponent<zk::OpponentsController>();
  c->crash();
  c->StartFlipping();
  c->StopFlipping();
  c->FreezeCar();
  c->StartCar();
  c->StopCar();
  c->AddToBananaPool(nullptr);
  c->OnVehicleTrigger(nullptr);
  Frames(3);
  EXPECT_FALSE(c->Initialised());
  EXPECT_EQ(c->vRB(), nullptr);
}

TEST_F(OpponentTest, EvenTheFastestDrawDrivesSteadilyOverHills) {
  Hill({{-30, 0}, {300, 0}, {360, 30}, {420, 30}, {480, 0}, {2000, 0}});
  Racer r = Opponent({0, 2}, false, Difficulty::Medium);
  // Set after Opponent has returned, since activating the physics draws a new top speed. The race
  // is started by hand afterwards for the same reason.
  r.controller->maxSpeed = 129;  // the top of the Medium range
  raceInfo->StartRace();
  float top = 0;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    top = std::max(top, glm::length(r.body->velocity()));
  }
  // The best speed of the whole 12 seconds is tested, as the speed at the end depends on where the
  // car is.
  EXPECT_GT(top, 90.0f);
  EXPECT_GT(r.body->position().x, 600.0f) << "over the hill and on";
  // The hill is 30 high and the track beyond it lies at 0, so a low car is back on the ground and
  // not in flight.
  EXPECT_LT(r.body->position().y, 10.0f);
  EXPECT_LT(std::abs(zk::VehicleControllerV2::CalcShortestRot(std::fmod(r.body->rotation(), 360.0f),
                                                              0.0f)),
            30.0f)
      << "upright";
}

}  // namespace
