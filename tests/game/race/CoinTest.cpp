/*
 * Tests single coins on the track and the ring of coins earned by flips. The first fixture moves
 * vehicles onto coins and watches the counter in the race info. The second calls the flip reward
 * directly, without any driving, and follows its coins from the pool into the ring and, after a
 * good or a bad landing, back into the pool. Contacts and flights advance as the tests step
 * frames, so the checks depend on how many frames have gone by.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/serial/SceneFile.h"
#include "game/race/Coin.h"
#include "game/race/FlipCoinCollect.h"
#include "tests/game/race/PickupsFixture.h"

namespace {

using pickups_test::PickupsTest;

class CoinTest : public PickupsTest {
 protected:
  // The race info is set before the first frame, so the coin counts into the same object that the
  // tests read.
  zk::Coin* TrackCoin(glm::vec2 at) {
    auto* coin = Pickup<zk::Coin>(at, {1.0f, 1.0f}, "Coin");
    coin->raceInfo = raceInfo;
    return coin;
  }
};

TEST_F(CoinTest, PlayerCollectsOnceAndTheCoinFliesToTheTopOfTheScreen) {
  zk::Coin* coin = TrackCoin({10, 0});
  int arrived = 0;
  // The handler holds a reference to a local counter, so it must not be called after this test has
  // returned.
  coin->OnFadeOutComplete.Add(this, [&](engine::GameObject* go) {
    EXPECT_EQ(go, coin->gameObject());
    ++arrived;
  });
  auto* player = Vehicle({0, 0});
  Frames(2);
  EXPECT_EQ(raceInfo->CoinsCollected(), 0);

  MoveTo(player, {10, 0});
  Frames(1);
  EXPECT_EQ(raceInfo->CoinsCollected(), 1);
  EXPECT_TRUE(coin->IsFading());

  // Leaving and touching again while it flies counts nothing more.
  MoveTo(player, {0, 0});
  Frames(1);
  MoveTo(player, {10, 0});
  Frames(10);
  EXPECT_EQ(raceInfo->CoinsCollected(), 1);
  // Twelve frames have passed since the move onto the coin: it was counted at the touch but has
  // not yet arrived.
  EXPECT_EQ(arrived, 0);
  // Heading for the top centre of the screen, one unit in front of the camera.
  EXPECT_NEAR(coin->TargetPosition().y, 20.0f, 1e-3f);
  EXPECT_NEAR(coin->TargetPosition().z, -9.0f, 1e-3f);

  Frames(20);  // 0.5 s of flight in all
  EXPECT_EQ(arrived, 1);
  // The coin is switched off at the end of its flight, not destroyed, so the pointer can still be
  // used here.
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_EQ(raceInfo->CoinsCollected(), 1);
}

TEST_F(CoinTest, OnlyTheEnabledCoinAndOnlyThePlayerCollect) {
  zk::Coin* disabled = TrackCoin({10, 0});
  disabled->SetEnabled(false);
  TrackCoin({20, 0});
  auto* opponent = Vehicle({0, 0}, "Opponent");
  auto* player = Vehicle({0, 5});
  Frames(1);
  // Each pairing fails for one reason: the opponent touches an enabled coin, the player a disabled
  // one.
  MoveTo(opponent, {20, 0});
  MoveTo(player, {10, 0});
  Frames(2);
  EXPECT_EQ(raceInfo->CoinsCollected(), 0);
}

TEST_F(CoinTest, ACoinWhoseVehicleIsGoneIsDestroyedInsteadOfFlying) {
  // The Ref turns false when the coin is destroyed, where a raw pointer would dangle.
  engine::Ref<zk::Coin> coin = TrackCoin({10, 0});
  auto* player = Vehicle({10, 0});
  Frames(2);
  ASSERT_TRUE(coin->IsFading());
  engine::Destroy(player->gameObject());
  Frames(2);
  EXPECT_FALSE(coin);
  // The coin was counted at the touch, so losing it in flight takes nothing back.
  EXPECT_EQ(raceInfo->CoinsCollected(), 1);
}

TEST_F(CoinTest, EverySetUpCoinCountsInTheTotalAfterAReset) {
  TrackCoin({10, 0});
  zk::Coin* second = TrackCoin({20, 0});
  Frames(1);
  // The total is worked out in Reset, so the coins need their first frame before it and each
  // change needs another Reset.
  raceInfo->Reset();
  EXPECT_EQ(raceInfo->totalCoins, 2);
  // A reset coin is set up again and still counts once.
  second->reset();
  raceInfo->Reset();
  EXPECT_EQ(raceInfo->totalCoins, 2);
  engine::Destroy(second->gameObject());
  // The destroyed coin drops out of the total after this frame.
  Frames(1);
  raceInfo->Reset();
  EXPECT_EQ(raceInfo->totalCoins, 1);
}

// The flip reward: a ring of pooled coins around the vehicle.
class FlipCoinTest : public PickupsTest {
 protected:
  void SetUp() override {
    PickupsTest::SetUp();
    player = Vehicle({0, 0});
    auto* go = engine::GameObject::Create("PlayerController");
    reward = go->AddComponent<zk::FlipCoinCollect>();
    // The template has to be in place before the first frame, in which the pool is filled.
    reward->coinTemplate = engine::AssetDatabase::GetTemplate("PickupFlipCoin");
    ASSERT_NE(reward->coinTemplate, nullptr);
    Frames(1);
    ASSERT_EQ(reward->PoolCount(), zk::FlipCoinCollect::kPoolSize);
  }

  engine::Transform* Body() { return player->transform(); }

  engine::Rigidbody2D* player = nullptr;
  zk::FlipCoinCollect* reward = nullptr;
};

TEST_F(FlipCoinTest, FirstFlipAddsThreeCoinsEveryFurtherFlipTwoUntilThePoolIsEmpty) {
  struct Step {
    int flips;
    int ring;
  };
  // 30 coins: 3 + 2 × 13 = 29 after 14 flips, then the last one, then none.
  std::vector<Step> steps = {{1, 3}, {2, 5}, {3, 7}};
  // Flip 4 gives 7 + 2 × 1 = 9 coins, and flip 14 gives 7 + 2 × 11 = 29.
  for (int f = 4; f <= 14; ++f) steps.push_back({f, 7 + 2 * (f - 3)});
  // One coin is left in the pool here, so the ring grows by one instead of two.
  steps.push_back({15, 30});
  steps.push_back({16, 30});
  for (const Step& s : steps) {
    reward->FlipComplete(Body(), s.flips);
    EXPECT_EQ(static_cast<int>(reward->Coins().size()), s.ring) << "flip " << s.flips;
    for (const auto& c : reward->Coins()) EXPECT_FALSE(c->enabled()) << "collectable too soon";
  }
  EXPECT_EQ(reward->PoolCount(), 0);
  EXPECT_EQ(reward->CoinDist(), zk::FlipCoinCollect::kRingRadius);
}

TEST_F(FlipCoinTest, TheRingCirclesTheVehicleAndStandsStillWhilePaused) {
  reward->FlipComplete(Body(), 1);
  Frames(1);
  for (const auto& c : reward->Coins()) {
    const glm::vec3 p = c->transform()->position();
    // The vehicle stands at the origin, so the length of a coin's position is its distance from
    // the vehicle.
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.y)), 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
  }
  // Untouched by contact: the coins are not collectable in the air.
  EXPECT_EQ(raceInfo->CoinsCollected(), 0);

  const float offset = reward->CoinRotationOffset();
  const glm::vec3 before = reward->Coins()[0]->transform()->position();
  engine::Time::SetTimeScale(0.0f);
  Frames(5);
  // Exact equality, as a time scale of zero must add no rotation at all, however many frames run.
  EXPECT_EQ(reward->CoinRotationOffset(), offset);
  EXPECT_EQ(reward->Coins()[0]->transform()->position(), before);
  engine::Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_NE(reward->Coins()[0]->transform()->position(), before);
}

TEST_F(FlipCoinTest, AGoodLandingCollectsEveryCoinOfTheRing) {
  reward->FlipComplete(Body(), 1);
  reward->FlipComplete(Body(), 2);
  Frames(3);
  reward->LandingComplete();
  // A body at rest would be put to sleep by the physics during this long wait.
  for (int i = 0; i < 400; ++i) {
    player->WakeUp();  // a landed car drives on: it never sleeps
    Frames(1);
  }
  // Three coins from the first flip and two from the second.
  EXPECT_EQ(raceInfo->CoinsCollected(), 5);
  EXPECT_TRUE(reward->Coins().empty());
  // Back in the pool once they reached the counter, ready for the next jump.
  EXPECT_EQ(reward->PoolCount(), zk::FlipCoinCollect::kPoolSize);
  reward->FlipComplete(Body(), 1);
  // A new jump starts again with three coins, not with the five of the last ring.
  EXPECT_EQ(reward->Coins().size(), 3u);
}

TEST_F(FlipCoinTest, ABadLandingScattersTheCoinsAndCountsNone) {
  reward->FlipComplete(Body(), 1);
  Frames(2);
  const glm::vec3 start = reward->Coins()[0]->transform()->position();
  // LandingFailed empties the ring, so the coin must be held from before the call to be followed.
  engine::Ref<zk::Coin> first = reward->Coins()[0];
  reward->LandingFailed();
  EXPECT_TRUE(reward->Coins().empty());
  EXPECT_TRUE(reward->IsScattering());
  Frames(100);
  const glm::vec3 mid = first->transform()->position();
  EXPECT_GT(glm::length(glm::vec2(mid.x, mid.y)), glm::length(glm::vec2(start.x, start.y)));
  // The scattered coin has left the ring's depth of -3 for the plane of the track.
  EXPECT_FLOAT_EQ(mid.z, 0.0f);
  EXPECT_LT(mid.y, start.y);  // falling
  // The scatter is still running after 100 frames and must be over after 201.
  Frames(101);
  EXPECT_FALSE(reward->IsScattering());
  EXPECT_EQ(raceInfo->CoinsCollected(), 0);
  EXPECT_EQ(reward->PoolCount(), zk::FlipCoinCollect::kPoolSize);
  EXPECT_FALSE(first->gameObject()->activeSelf());
}

// Without a template the pool has nothing to hand out, and both landing calls must cope with an
// empty ring without an error.
TEST_F(FlipCoinTest, WithoutATemplateFlipsAddNoCoins) {
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<zk::FlipCoinCollect>();
  Frames(1);
  bare->FlipComplete(Body(), 1);
  bare->LandingComplete();
  bare->LandingFailed();
  Frames(2);
  EXPECT_TRUE(bare->Coins().empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
