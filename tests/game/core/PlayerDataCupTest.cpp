/*
 * Plays whole cups through the standings and checks what the player's progress books from them:
 * plays and wins, the next cup unlocked, reward bodies and the notifications shown for them. Begin
 * starts a cup and books its start, and Race advances the standings before booking the result. Win
 * and Lose put these together for a two-race cup. The player data and inventory live as long as
 * the fixture, so tests that loop over cases reset what they compare.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/core/PlayerData.h"
#include "game/results/RaceResult.h"
#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

using Strings = std::vector<std::string>;

// A cup's end as the results screen drives it: each race is advanced, then booked.
class PlayerDataCupTest : public ::testing::Test {
 protected:
  // The inventory starts empty so that a body found later was given by a reward. Each cup and the
  // reward get their own sprite, which lets a test tell from a notification what it announces.
  PlayerDataCupTest() {
    w.inventory->ClearAll();
    for (CupData* c : w.cups) c->cupSprite = w.Make<engine::Sprite>(c->cupName + "Sprite");
    w.rocketReward->unlockSprite = w.Make<engine::Sprite>("RocketSprite");
  }
  Team* player() { return w.teams[0]; }
  // One race with the teams finishing in this order.
  void Race(std::vector<Team*> order) {
    std::vector<RaceResult> results;
    for (std::size_t i = 0; i < order.size(); ++i)
      results.emplace_back(order[i], 0, static_cast<int>(i) + 1, 30.0f, 0);
    // The standings must move first: CupLevelCompleted is given them as they are after the race,
    // and whether the cup has finished depends on this step.
    w.standings->AdvanceCup(results);
    p.CupLevelCompleted(*w.standings, w.slots[0]);
  }
  void Begin(CupData* cup) {
    w.standings->StartNewCup(cup, player(), {w.teams[1], w.teams[2], w.teams[3]});
    p.CupLevelStarted(*w.standings, w.slots[0]);
  }
  // A two-race cup with the player last both times.
  void Lose(CupData* cup) {
    Begin(cup);
    Race({w.teams[1], w.teams[2], w.teams[3], player()});
    Race({w.teams[1], w.teams[2], w.teams[3], player()});
  }
  void Win(CupData* cup) {
    Begin(cup);
    Race({player(), w.teams[1], w.teams[2], w.teams[3]});
    Race({player(), w.teams[1], w.teams[2], w.teams[3]});
  }

  test::ProgressWorld w;
  // Bound to an object inside w, so it has to be declared after w; members are initialised in
  // order of declaration.
  PlayerData& p = *w.player;
};

TEST_F(PlayerDataCupTest, FinishingACupUnlocksTheNextOneOfTheOrder) {
  // This cup is not in the unlock order. Finishing it acts as if it stood just before the first
  // one: cups[0] opens, or nothing if that is already unlocked.
  CupData* outside = w.Make<CupData>("BonusCup");
  outside->cupName = "BonusCup";
  outside->levels = {w.levels[0], w.levels[1]};
  struct Case {
    const char* what;
    CupData* finished;
    Strings before;
    CupData* unlocked;  // nullptr: nothing
  };
  const Case cases[] = {
      {"the first cup", w.cups[0], {}, w.cups[1]},
      {"a middle cup", w.cups[1], {"RainbowCup"}, w.cups[2]},
      {"the last cup", w.cups[2], {"RainbowCup", "ThunderCup"}, nullptr},
      {"the next cup already open", w.cups[0], {"RainbowCup"}, nullptr},
      {"a cup outside the order", outside, {}, w.cups[0]},
      {"outside, with the first open", outside, {"SunnyCup"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.unlockedCups = c.before;
    p.UnlockNotifications().clear();
    w.tld->SetJustUnlockedCup(nullptr);
    // The lock flags carry over from case to case and are set anew. In the case where the next cup
    // is already open, cups[1] is flagged locked while its name is in unlockedCups, and no unlock
    // is expected. The line after this locks cups[0] when it is the one to be opened.
    for (CupData* cup : w.cups) cup->isLocked = cup != w.cups[0];
    if (c.unlocked) c.unlocked->isLocked = true;

    // Losing also keeps the rocket reward out of it, as that needs wins, so a single notification
    // can be expected below.
    Lose(c.finished);  // won or lost makes no difference

    Strings after = c.before;
    if (c.unlocked) after.push_back(c.unlocked->cupName);
    EXPECT_EQ(p.unlockedCups, after);
    EXPECT_EQ(w.tld->JustUnlockedCup(), c.unlocked);
    if (c.unlocked) {
      EXPECT_FALSE(c.unlocked->IsLocked());
      ASSERT_EQ(p.UnlockNotifications().size(), 1u);
      EXPECT_EQ(p.UnlockNotifications()[0].Type(), UnlockNotificationType::Cup);
      EXPECT_EQ(p.UnlockNotifications()[0].UnlockSprite(), c.unlocked->cupSprite);
    } else {
      EXPECT_TRUE(p.UnlockNotifications().empty());
    }
  }
}

TEST_F(PlayerDataCupTest, OnlyAFinishedCupCountsAWinAndUnlocks) {
  Begin(w.cups[0]);
  Race({player(), w.teams[1], w.teams[2], w.teams[3]});  // first on points, one race to go
  // One play and no win: leading after the first of two races is not yet a win.
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]), (CupStats{1, 0}));
  EXPECT_TRUE(p.unlockedCups.empty());
  EXPECT_TRUE(p.UnlockNotifications().empty());
  EXPECT_EQ(w.tld->JustUnlockedCup(), nullptr);
  p.CupLevelStarted(*w.standings, w.slots[0]);  // the second race is not another play
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]).numPlays, 1);
}

TEST_F(PlayerDataCupTest, TheWinIsThePointsNotTheLastRace) {
  Begin(w.cups[0]);
  Race({w.teams[1], w.teams[2], w.teams[3], player()});  // a 10, player 1
  // Places are worth 10, 6, 3 and 1 points. The player has 1 + 10 = 11, teams[1] has 10 + 3 = 13
  // and teams[2] has 6 + 6 = 12, so the winner of the last race ends third.
  Race({player(), w.teams[2], w.teams[1], w.teams[3]});  // a 13, b 12, player 11
  ASSERT_TRUE(w.standings->HasCupFinished());
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]), (CupStats{1, 0}));
  const VehicleStats vs = p.Stats.GetVehicleStats(w.slots[0]);
  // The vehicle keeps its own cup figures, found by the cup's name, and they must match the
  // overall ones.
  EXPECT_EQ(*vs.cupStats.Find("SunnyCup"), (CupStats{1, 0}));
  EXPECT_FALSE(vs.hasChanged);
  EXPECT_EQ(p.unlockedCups, Strings{"RainbowCup"});  // finished all the same
}

TEST_F(PlayerDataCupTest, RewardBodiesComeWithTheWinsTheyNeed) {
  struct Case {
    const char* what;
    std::vector<CupData*> required;
    bool winFirst, winSecond;
    bool rewarded;
  };
  // The lost case wins the other cup, so a win counts towards a reward only if that cup is
  // required. With no required cups, finishing a cup is enough even when both are lost.
  const Case cases[] = {
      {"both required cups won", {w.cups[0], w.cups[1]}, true, true, true},
      {"one of two won", {w.cups[0], w.cups[1]}, true, false, false},
      {"the one required cup won", {w.cups[0]}, true, false, true},
      {"the one required cup lost", {w.cups[0]}, false, true, false},
      {"no required cups", {}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wins from the previous case would otherwise still count towards the required cups. The
    // unlocked cups may stay, since only vehicle notifications are counted below.
    p.Stats.cupStats.clear();
    w.inventory->ClearAll();
    p.UnlockNotifications().clear();
    w.rocketReward->requiredCups = c.required;
    c.winFirst ? Win(w.cups[0]) : Lose(w.cups[0]);
    c.winSecond ? Win(w.cups[1]) : Lose(w.cups[1]);

    EXPECT_EQ(w.inventory->CheckForItem(w.rocket), c.rewarded);
    int vehicleNotes = 0;
    for (const UnlockNotification& n : p.UnlockNotifications()) {
      // Cup unlocks are announced in the same list and are passed over.
      if (n.Type() != UnlockNotificationType::Vehicle) continue;
      ++vehicleNotes;
      EXPECT_EQ(n.UnlockSprite(), w.rocketReward->unlockSprite);
    }
    EXPECT_EQ(vehicleNotes, c.rewarded ? 1 : 0);  // once, however many cups follow
  }
}

TEST_F(PlayerDataCupTest, StandingsWithoutACupBookNothing) {
  // Advanced while idle, the standings finish at once; with no cup there is nothing to count.
  w.standings->AdvanceCup({{player(), 0, 1, 30.0f, 0}});
  ASSERT_TRUE(w.standings->HasCupFinished());
  // Both calls must cope with standings that have finished but have no cup: no figures, no unlock,
  // and cups[1] stays locked.
  p.CupLevelStarted(*w.standings, w.slots[0]);
  p.CupLevelCompleted(*w.standings, w.slots[0]);
  EXPECT_TRUE(p.Stats.cupStats.empty());
  EXPECT_TRUE(p.Stats.vehicleStats.empty());
  EXPECT_TRUE(p.unlockedCups.empty());
  EXPECT_EQ(w.tld->JustUnlockedCup(), nullptr);
  EXPECT_TRUE(w.cups[1]->IsLocked());

  // A race booked without a vehicle still counts for the cup.
  w.standings->StartNewCup(w.cups[0], player(), {w.teams[1]});
  // The cup's play is booked without a vehicle, and no entry is made in the vehicle figures for
  // nullptr.
  p.CupLevelStarted(*w.standings, nullptr);
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]).numPlays, 1);
  EXPECT_TRUE(p.Stats.vehicleStats.empty());
}

}  // namespace
}  // namespace zk
