/*
 * Checks what race pickups and effects do to vehicles, to the shared race record and to
 * themselves, mostly through real overlaps and frames. The usual pattern is to place a trigger,
 * run a frame with the vehicle elsewhere, move the vehicle onto it and run another frame so that
 * the engine finds the contact. The thrown skin, the splat and the flip number are timed by
 * counting frames. The last test repeats the coin and crate checks on a whole track template.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Find.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/physics2d/ForceMode2D.h"
#include "engine/serial/SceneFile.h"
#include "game/race/BoostPad.h"
#include "game/race/Coin.h"
#include "game/race/Crate.h"
#include "game/race/Debris.h"
#include "game/race/FlipCounter.h"
#include "game/race/HomingBananaSkin.h"
#include "game/race/Splat.h"
#include "tests/game/race/PickupsFixture.h"

namespace {

using pickups_test::PickupsTest;

TEST_F(PickupsTest, CratesGiveThePlayerExactlyOneBananaSkin) {
  auto* first = Pickup<zk::Crate>({10, 0});
  auto* second = Pickup<zk::Crate>({20, 0});
  auto* untouched = Pickup<zk::Crate>({30, 0});
  for (auto* c : {first, second, untouched}) c->raceInfoData = raceInfo;
  auto* opponent = Vehicle({30, 0}, "Opponent");
  auto* player = Vehicle({0, 0});
  Frames(1);
  EXPECT_FALSE(untouched->WasHit()) << "opponents open no crates";
  EXPECT_EQ(raceInfo->BananaSkins(), 0);

  MoveTo(player, {10, 0});
  Frames(1);
  EXPECT_TRUE(first->WasHit());
  EXPECT_FALSE(first->debrisCollider->enabled());
  EXPECT_EQ(raceInfo->BananaSkins(), 1);

  MoveTo(player, {20, 0});
  Frames(1);
  EXPECT_TRUE(second->WasHit());
  // The second crate opens like the first, yet the count stays at one: a skin is not added to one
  // already held.
  EXPECT_EQ(raceInfo->BananaSkins(), 1);

  // Pops up, then shrinks away within 0.3 s.
  Frames(5);
  EXPECT_GT(first->transform()->localScale().x, 1.0f);
  Frames(15);
  EXPECT_NEAR(first->transform()->localScale().x, 0.0f, 1e-4f);
  (void)opponent;
}

TEST_F(PickupsTest, DebrisIsHitOnceByThePlayerOrAnOpponent) {
  struct Case {
    const char* tag;
    bool hit;
  };
  const std::vector<Case> cases = {{"Player", true}, {"Opponent", true}, {"Untagged", false}};
  float x = 10;
  for (const Case& c : cases) {
    auto* debris = Pickup<zk::Debris>({x, 0}, {1, 1}, "Debris");
    auto* racer = Vehicle({x, 0}, c.tag);
    Frames(1);
    EXPECT_EQ(debris->WasHit(), c.hit) << c.tag;
    EXPECT_EQ(debris->debrisCollider->enabled(), !c.hit) << c.tag;
    engine::Destroy(racer->gameObject());
    x += 10;
  }
  // A log without a skeleton is hit quietly.
  EXPECT_TRUE(errors.empty());
}

// Calls PushFor() on a bare pad without the engine, so the figures rest on its default strength of
// 2000. The direction is brought to unit length first: (3, 4) has length 5, giving 0.6 and 0.8,
// hence 1200 and 1600. For travel the y part is dropped after that, so (-3, 4) gives -1200 and not
// -2000. Zero vectors must give zero, which also rules out a NaN from dividing by the length.
TEST(BoostPadPush, AlongTravelHorizontallyOrInTheGivenDirection) {
  struct Case {
    bool specific;
    glm::vec2 direction;
    glm::vec2 velocity;
    glm::vec2 push;
  };
  const std::vector<Case> cases = {
      {false, {0, 0}, {30, 0}, {2000, 0}},
      {false, {0, 0}, {-3, 4}, {-1200, 0}},  // horizontal part of the unit velocity
      {false, {0, 0}, {0, 25}, {0, 0}},      // straight up: no push at all
      {false, {0, 0}, {0, 0}, {0, 0}},
      {true, {3, 4}, {30, 0}, {1200, 1600}},
      {true, {0, 0}, {30, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    zk::BoostPad pad;
    pad.SpecificDirection = c.specific;
    pad.Direction = c.direction;
    const glm::vec2 p = pad.PushFor(c.velocity);
    EXPECT_NEAR(p.x, c.push.x, 1e-2f) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(p.y, c.push.y, 1e-2f) << c.velocity.x << "," << c.velocity.y;
  }
}

TEST_F(PickupsTest, BoostPadsPushThePlayerOnceAndOpponentsOnlyWhenAllowed) {
  auto* pad = Pickup<zk::BoostPad>({10, 0}, {2, 10}, "BoostPad");
  pad->forceMode = engine::ForceMode2D::Impulse;
  pad->boostSpeed = 20.0f;
  auto* player = Vehicle({0, 0});
  auto* opponent = Vehicle({0, 10}, "Opponent");
  Frames(1);
  for (auto* rb : {player, opponent}) rb->SetVelocity({5, 0});
  MoveTo(player, {10, 0});
  // The pad spans y from -5 to 5, so at y = 3 the opponent overlaps it while staying clear of the
  // player, whose box is one unit high.
  MoveTo(opponent, {10, 3});
  Frames(1);
  const float mass = player->mass();
  // An impulse changes velocity by its size over the mass, so 20 adds 20 / mass to the starting 5.
  EXPECT_NEAR(player->velocity().x, 5.0f + 20.0f / mass, 1e-3f);
  EXPECT_NEAR(opponent->velocity().x, 5.0f, 1e-3f);
  Frames(3);  // still on the pad: no second push
  EXPECT_NEAR(player->velocity().x, 5.0f + 20.0f / mass, 1e-3f);

  pad->AllowOpponents = true;
  // The opponent is already on the pad when the flag changes, so it is taken off for a frame and
  // brought back to make a fresh entry.
  MoveTo(opponent, {0, 10});
  Frames(1);
  MoveTo(opponent, {10, 3});
  Frames(1);
  EXPECT_GT(opponent->velocity().x, 5.0f + 1.0f);
}

class BananaTest : public PickupsTest {
 protected:
  zk::HomingBananaSkin* Skin() {
    return engine::GameObject::Create("BananaSkin")->AddComponent<zk::HomingBananaSkin>();
  }
};

TEST_F(BananaTest, FliesAnArcToItsTargetInOneRealSecondUnderSlowMotion) {
  auto* target = engine::GameObject::Create("Opponent2");
  target->transform()->SetPosition({40, 0, 0});
  auto* skin = Skin();
  std::vector<std::pair<int, engine::GameObject*>> hits;
  skin->Init(
      {0, 0, -1}, target,
      [&](int id, engine::GameObject* b) {
        hits.push_back({id, b});
      },
      2);
  EXPECT_FLOAT_EQ(skin->MidPoint().y, 10.0f);
  // A flight measured in scaled time would need five times as many frames at 0.2, and the hit
  // expected after 51 frames would not have come.
  engine::Time::SetTimeScale(0.2f);  // slow motion during the throw

  float top = 0;
  // The target drifts from 40 to 44.8 while the skin is in the air, and the top of the arc must
  // still match the 10 of MidPoint().
  for (int i = 0; i < 49; ++i) {
    Frames(1);
    top = std::max(top, skin->transform()->position().y);
    target->transform()->SetPosition({40.0f + 0.1f * static_cast<float>(i), 0, 0});
  }
  EXPECT_EQ(skin->State(), "follow");
  EXPECT_TRUE(hits.empty());
  EXPECT_NEAR(top, 10.0f, 0.05f);
  EXPECT_FLOAT_EQ(skin->transform()->position().z, -1.0f);

  Frames(2);
  EXPECT_EQ(skin->State(), "hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].first, 2);
  EXPECT_EQ(hits[0].second, skin->gameObject());

  // Rides on the target until the race controller takes it away.
  target->transform()->SetPosition({60, 3, 0});
  Frames(3);
  EXPECT_FLOAT_EQ(skin->transform()->position().x, 60.0f);
  EXPECT_FLOAT_EQ(skin->transform()->position().y, 3.0f);
  EXPECT_EQ(hits.size(), 1u);
}

TEST_F(BananaTest, ASkinWhoseTargetLeftTheRaceRemovesItself) {
  auto* target = engine::GameObject::Create("Opponent1");
  // The Ref turns false once its object is destroyed, so it can still be asked after the skin has
  // gone; a raw pointer would dangle.
  engine::Ref<zk::HomingBananaSkin> skin = Skin();
  int calls = 0;
  skin->Init(
      {0, 0, 0}, target, [&](int, engine::GameObject*) { ++calls; }, 1);
  Frames(10);
  // Ten frames are well short of a flight of about fifty, so the target goes before the hit and
  // the callback must not run.
  engine::Destroy(target);
  Frames(3);
  EXPECT_FALSE(skin);
  EXPECT_EQ(calls, 0);
}

TEST_F(PickupsTest, ASplatRemovesItselfOnceItsParticlesAreDone) {
  auto* go = engine::GameObject::Create("Splat");
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 0.5f;
  engine::Ref<engine::GameObject> splat = go;
  go->AddComponent<zk::Splat>();
  Frames(5);
  EXPECT_TRUE(splat);
  EXPECT_TRUE(ps->isPlaying());
  Frames(100);  // 0.5 s of emission and 1 s of particle life
  EXPECT_FALSE(splat);

  // Without a particle system there is nothing to wait for.
  engine::Ref<engine::GameObject> bare = engine::GameObject::Create("Bare");
  bare->AddComponent<zk::Splat>();
  Frames(2);
  EXPECT_FALSE(bare);
}

TEST_F(PickupsTest, TheFlipNumberStaysFiftyFramesThenFadesOverAHundred) {
  auto* go = engine::GameObject::Create("FlipCounter");
  auto* graphic = go->AddComponent<engine::SkeletonGraphic>();
  auto* counter = go->AddComponent<zk::FlipCounter>();
  Frames(1);
  counter->DisplayFlip({4, 2, 0}, 2);
  const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint({4, 2, 0});
  EXPECT_NEAR(go->transform()->position().x, screen.x - 100.0f, 1e-3f);
  EXPECT_NEAR(go->transform()->position().y, screen.y, 1e-3f);
  Frames(50);
  EXPECT_FLOAT_EQ(graphic->tint().a, 1.0f);
  Frames(50);
  // Fifty frames of hold and fifty of the hundred fade frames leave alpha at 0.5. The slack of
  // 0.02 is worth two frames of fade.
  EXPECT_NEAR(graphic->tint().a, 0.5f, 0.02f);
  // A second flip shows fully again for as long as the first: the older fade is over.
  counter->DisplayFlip({4, 2, 0}, 3);
  EXPECT_FLOAT_EQ(graphic->tint().a, 1.0f);
  Frames(50);
  // Were the first fade still running, its remaining fifty frames would have brought alpha down to
  // 0 here.
  EXPECT_FLOAT_EQ(graphic->tint().a, 1.0f);
  Frames(50);
  EXPECT_NEAR(graphic->tint().a, 0.5f, 0.02f);
  Frames(52);
  // The second flip has now had 50 + 50 + 52 = 152 frames, past the 150 of hold and fade, so alpha
  // must be exactly 0.
  EXPECT_EQ(graphic->tint().a, 0.0f);
  EXPECT_EQ(counter->LastFlipNumber(), 3);
}

// The track's markers carry the race components, wired to the shared race record.
TEST_F(PickupsTest, ATracksPickupsCountAndCollectForTheRace) {
  engine::GameObject* track =
      engine::Instantiate(engine::AssetDatabase::GetTemplate("LevelDesert3"));
  ASSERT_NE(track, nullptr);
  Frames(1);
  const auto coins = engine::FindObjectsOfType<zk::Coin>();
  const auto crates = engine::FindObjectsOfType<zk::Crate>();
  // These two asserts end the test before front() could be called on an empty list further down.
  ASSERT_GT(coins.size(), 20u);
  ASSERT_FALSE(crates.empty());
  EXPECT_FALSE(engine::FindObjectsOfType<zk::Debris>().empty());
  EXPECT_FALSE(engine::FindObjectsOfType<zk::BoostPad>().empty());
  raceInfo->Reset();
  EXPECT_EQ(raceInfo->totalCoins, static_cast<int>(coins.size()));

  const glm::vec3 c = coins.front()->transform()->position();
  auto* player = Vehicle({c.x, c.y + 30});
  Frames(1);
  MoveTo(player, {c.x, c.y});
  Frames(1);
  EXPECT_EQ(raceInfo->CoinsCollected(), 1);
  const glm::vec3 k = crates.front()->transform()->position();
  MoveTo(player, {k.x, k.y + 1});
  Frames(1);
  EXPECT_EQ(raceInfo->BananaSkins(), 1);
  EXPECT_FALSE(crates.front()->debrisCollider->enabled());
  // Pictures come from the art build, which this test does not need.
  for (const auto& e : errors)
    if (e.find("picture not found") == std::string::npos) ADD_FAILURE() << e;
}

}  // namespace
