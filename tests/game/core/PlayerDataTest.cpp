/*
 * Drives the player's progress through races, cups, resets, loads and saves and checks what comes
 * out. Calls on the progress change statistics, unlock lists and notifications, and also the
 * linked levels, cups, garage slots and hand-off record, so the tests read both sides. The
 * standings must start a cup before the progress hears of its first race, and must be advanced
 * before the progress hears that a race is done. The later tests pass a save record through load
 * and save, some of them through JSON text, to show that nothing gets lost or moved.
 */
#include "game/core/PlayerData.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/Texture2D.h"
#include "game/core/SaveJson.h"
#include "game/core/SaveStore.h"
#include "game/results/RaceResult.h"
#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture for each TEST_F, so no progress, clock value or recorded call
// leaks from one test into the next.
class PlayerDataTest : public ::testing::Test {
 protected:
  PlayerDataTest() { w.inventory->ClearAll(); }

  // The result belongs to teams[0], the team that the cup tests also enter as the player's.
  RaceResult Result(int stars, int position, float time, int coins) {
    return RaceResult(w.teams[0], stars, position, time, coins);
  }
  // Runs a whole cup of the standings' cup with the player placed `place` in every race.
  void PlayCup(CupData* cup, int place) {
    // The standings must hold the new cup before CupLevelStarted reads them. The start is reported
    // once for the whole cup, so one PlayCup adds one play.
    w.standings->StartNewCup(cup, w.teams[0], {w.teams[1], w.teams[2], w.teams[3]});
    w.player->CupLevelStarted(*w.standings, w.slots[0]);
    while (!w.standings->HasCupFinished()) {
      std::vector<RaceResult> results;
      int next = 1;
      for (Team* t : {w.teams[1], w.teams[2], w.teams[3]}) {
        // Skips the player's place, so no two teams share one: with place 1 the rivals get 2, 3
        // and 4, with place 2 they get 1, 3 and 4, with place 4 they get 1, 2 and 3.
        if (next == place) ++next;
        results.emplace_back(t, 0, next++, 60.0f, 0);
      }
      results.emplace_back(w.teams[0], 0, place, 60.0f, 0);
      // The race goes into the standings first, because CupLevelCompleted is handed those
      // standings and has to see the last race in them to tell a won cup from a lost one.
      w.standings->AdvanceCup(results);
      w.player->CupLevelCompleted(*w.standings, w.slots[0]);
    }
  }
  // Keeps the order of the list, so a comparison also checks which notification came first.
  std::vector<UnlockNotificationType> NotificationTypes() const {
    std::vector<UnlockNotificationType> out;
    for (const UnlockNotification& n : w.player->UnlockNotifications()) out.push_back(n.Type());
    return out;
  }

  test::ProgressWorld w;
  // Must stay below w: members are initialised in the order they are declared, and this reference
  // is taken from the player that the world's constructor makes.
  PlayerData& p = *w.player;
};

TEST_F(PlayerDataTest, RecordRulesForAFinishedSingleRace) {
  struct Case {
    const char* what;
    LevelStats stored;
    RaceResult result;
    LevelStats expect;
    // Flags for this finish only. In the second case just the time is new, so just the third flag
    // is set.
    NewRecord record;
  };
  // LevelStats starts with plays and finishes, followed by the best stars, position, time and
  // coins. A finish adds to finishes and leaves plays alone, so 2 and 2 become 2 and 3. A lower
  // position is better, as 3 giving way to 1 shows, and a position of 0 in the result sets no
  // record.
  const Case cases[] = {
      {"a first finish without position or time",
       {},
       {nullptr, 1, 0, 0.0f, 4},
       {0, 1, 1, 0, 0.0f, 4},
       {true, false, false, true}},
      {"a stored time of 0 is beaten by any time",
       {2, 2, 3, 2, 0.0f, 9},
       {nullptr, 1, 3, 99.5f, 2},
       {2, 3, 3, 2, 99.5f, 9},
       {false, false, true, false}},
      {"every best beaten",
       {1, 1, 1, 3, 50.0f, 5},
       {nullptr, 3, 1, 42.25f, 6},
       {1, 2, 3, 1, 42.25f, 6},
       {true, true, true, true}},
      {"equal is not better",
       {1, 1, 2, 2, 40.0f, 6},
       {nullptr, 2, 2, 40.0f, 6},
       {1, 2, 2, 2, 40.0f, 6},
       {false, false, false, false}},
      {"worse keeps the bests",
       {1, 1, 3, 1, 30.0f, 8},
       {nullptr, 1, 4, 31.0f, 7},
       {1, 2, 3, 1, 30.0f, 8},
       {false, false, false, false}},
  };
  for (const Case& c : cases) {
    // Set replaces what the row before left under this level's name, so each row starts from its
    // own stored values. The flags are not reset here: the row with equal values follows one that
    // sets all four, and passes only if a finish overwrites them.
    p.Stats.levelStats.Set("Forest1", c.stored);
    p.SingleRaceCompleted(w.levels[0], c.result);
    EXPECT_EQ(*p.Stats.levelStats.Find("Forest1"), c.expect) << c.what;
    EXPECT_EQ(p.Stats.NewRecord(), c.record) << c.what;
  }
}

// A lookup for something never played answers with default values. If it added an entry instead,
// merely showing a statistics page would put empty records into the save.
TEST_F(PlayerDataTest, StatisticsLookupsNeverStoreARecord) {
  EXPECT_EQ(p.Stats.GetLevelStats(w.levels[3]), LevelStats{});
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[2]), CupStats{});
  EXPECT_EQ(p.Stats.GetVehicleStats(w.slots[1]), VehicleStats{});
  EXPECT_TRUE(p.Stats.levelStats.empty() && p.Stats.cupStats.empty() &&
              p.Stats.vehicleStats.empty());
  // The first start has to create the missing record and the second has to find it again, which
  // gives 2.
  p.SingleRaceStarted(w.levels[3]);
  p.SingleRaceStarted(w.levels[3]);
  EXPECT_EQ(p.Stats.GetLevelStats(w.levels[3]).numPlays, 2);
}

// A counter at the largest int stays there through plays, finishes, cup plays and wins and is
// saved that way, never wrapped to a negative number; coins booked stay in range both ways.
TEST_F(PlayerDataTest, CountersStopAtTheLargestIntInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // Records are keyed by asset name, so these are the ones that levels[0] and cups[0] lead to.
  p.Stats.levelStats.GetOrAdd("Forest1") = LevelStats{kMax, kMax, 0, 0, 0.0f, 0};
  p.Stats.cupStats.GetOrAdd("SunnyCup") = CupStats{kMax, kMax};
  // Each of these calls would take a counter one past the limit. Signed overflow is undefined in
  // C++, so the limit has to be applied before the sum is formed in an int.
  p.SingleRaceStarted(w.levels[0]);
  p.SingleRaceCompleted(w.levels[0], Result(1, 3, 40.0f, 0));
  w.standings->StartNewCup(w.cups[0], w.teams[0], {w.teams[1]});
  p.CupLevelStarted(*w.standings, w.slots[0]);
  const LevelStats level = p.Stats.GetLevelStats(w.levels[0]);
  EXPECT_EQ(level.numPlays, kMax);
  EXPECT_EQ(level.numFinishes, kMax);
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]).numPlays, kMax);
  const GameSave4 saved = p.Save(4, 0);
  EXPECT_EQ(saved.stats->levelStats.Find("Forest1")->numPlays, kMax);

  p.SetNumCoins(kMax - 5);
  // The full sum would be 95 above the largest int, so the balance ends at the limit.
  p.AddCoins(100);
  EXPECT_EQ(p.NumCoins(), kMax);
  p.SetNumCoins(10);
  // 10 less 50 would be -40; the balance ends at 0 instead.
  p.AddCoins(-50);
  EXPECT_EQ(p.NumCoins(), 0);
}

TEST_F(PlayerDataTest, LevelsUnlockInTheConfiguredOrder) {
  auto* bonus = w.Make<NormalLevelData>("Bonus");  // in no world and not in the order
  struct Step {
    LevelData* completed;
    Strings unlocked;
    const char* justLevel;
    const char* justWorld;
    std::vector<UnlockNotificationType> notes;
    Strings reports;
  };
  using T = UnlockNotificationType;
  // The steps run on one progress, so the unlocked list grows from row to row. Finishing Forest2
  // opens Desert1, the first level of another world, which adds a world notification and a report.
  // A level outside the order leads to the first entry, Forest1, which joins the list although the
  // level was open from the start. Snow2 is last in the order: it opens nothing, but its first
  // finish reports both the world and the game as complete.
  const Step steps[] = {
      {w.levels[0], {"Forest2"}, "Forest2", nullptr, {}, {}},
      {w.levels[0], {"Forest2"}, nullptr, nullptr, {}, {}},  // next already open: nothing
      {w.levels[1],
       {"Forest2", "Desert1"},
       "Desert1",
       "Desert",
       {T::World},
       {"race world complete|worldcomplete"}},
      {bonus,
       {"Forest2", "Desert1", "Forest1"},
       "Forest1",
       "Forest",
       {T::World},
       {"race world complete|worldcomplete"}},
      {w.levels[5],
       {"Forest2", "Desert1", "Forest1"},
       nullptr,
       nullptr,
       {},
       {"race world complete|worldcomplete", "race game complete|gamecomplete"}},
      {w.levels[5], {"Forest2", "Desert1", "Forest1"}, nullptr, nullptr, {}, {}},  // second finish
  };
  int i = 0;
  for (const Step& s : steps) {
    // Hand-off record, notifications and recorded calls are emptied so that each row lists only
    // its own effects. The unlocked list is left alone because its column is cumulative.
    w.tld->ClearAll();
    p.UnlockNotifications().clear();
    w.services.calls.clear();
    p.SingleRaceCompleted(s.completed, Result(1, 2, 50.0f, 3));
    SCOPED_TRACE(i++);
    EXPECT_EQ(p.unlockedSingleRaceLevels, s.unlocked);
    // No unlocked level gives a null pointer, which is compared as an empty name.
    EXPECT_EQ(w.tld->JustUnlockedLevel() ? w.tld->JustUnlockedLevel()->name() : "",
              s.justLevel ? s.justLevel : "");
    EXPECT_EQ(w.tld->JustUnlockedWorld() ? w.tld->JustUnlockedWorld()->name() : "",
              s.justWorld ? s.justWorld : "");
    EXPECT_EQ(NotificationTypes(), s.notes);
    EXPECT_EQ(w.services.calls, s.reports);
  }
  EXPECT_FALSE(w.levels[2]->IsLocked());  // Desert1 opened
  EXPECT_FALSE(w.worlds[1]->Locked());
  EXPECT_TRUE(w.worlds[2]->Locked());
  // Both Forest levels were finished but no Desert level, so the second world stays incomplete
  // even though the end of the order was reached.
  EXPECT_TRUE(p.HasCompletedWorld1());
  EXPECT_FALSE(p.HasCompletedWorld2());
}

// The fixture sets 60 minutes between welcome panels, one make ad in 3 requests and one race ad in
// 2. The clock counts seconds, so the panel is due after 3600 of them.
TEST_F(PlayerDataTest, WelcomeAndAdPacing) {
  p.SetLastLaunchTimestamp(w.now);
  w.now += 59 * 60 + 59;  // a second short of the 60 minutes
  // Asked twice on purpose: a refusal must not move the stamp, or frequent asking would put the
  // panel off for ever.
  EXPECT_FALSE(p.ShouldShowWelcomePanel());
  EXPECT_FALSE(p.ShouldShowWelcomePanel());
  EXPECT_EQ(p.LastLaunchTimestamp(), w.now - (59 * 60 + 59));
  w.now += 1;
  // Exactly 60 minutes is enough. A yes also stamps the present time, which is why the next
  // question gets a no.
  EXPECT_TRUE(p.ShouldShowWelcomePanel());
  EXPECT_EQ(p.LastLaunchTimestamp(), w.now);
  EXPECT_FALSE(p.ShouldShowWelcomePanel());
  // A stamp in the future (here milliseconds by mistake) counts from now, not from then.
  p.SetLastLaunchTimestamp(w.now * 1000);
  // The refusal replaces the future stamp with the present time, so the panel is due 3600 seconds
  // later.
  EXPECT_FALSE(p.ShouldShowWelcomePanel());
  EXPECT_EQ(p.LastLaunchTimestamp(), w.now);
  w.now += 3600;
  EXPECT_TRUE(p.ShouldShowWelcomePanel());

  std::vector<bool> make, race;
  for (int i = 0; i < 6; ++i) {
    // Both questions are asked in turn to show that they count separately: make ads come on
    // requests 3 and 6, race ads on 2, 4 and 6.
    make.push_back(p.ShouldShowMakeAd());
    race.push_back(p.ShouldShowRaceAd());
  }
  EXPECT_EQ(make, (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(race, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(PlayerDataTest, CupsCountPlaysAndWinsAndUnlockTheNextCupWonOrLost) {
  PlayCup(w.cups[0], 4);  // last in every race: lost
  // CupStats holds plays, then wins. Losing adds a play only, yet the next cup in the order opens.
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]), (CupStats{1, 0}));
  EXPECT_EQ(p.unlockedCups, Strings{"RainbowCup"});
  EXPECT_FALSE(w.cups[1]->IsLocked());
  EXPECT_EQ(w.tld->JustUnlockedCup(), w.cups[1]);
  EXPECT_EQ(NotificationTypes(), std::vector{UnlockNotificationType::Cup});
  // A lost cup does not mark the vehicle's statistics as changed; the win below does.
  EXPECT_FALSE(p.Stats.GetVehicleStats(w.slots[0]).hasChanged);

  PlayCup(w.cups[0], 1);  // won; the next cup is already open
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]), (CupStats{2, 1}));
  const VehicleStats vs = p.Stats.GetVehicleStats(w.slots[0]);
  // The vehicle keeps its own count for each cup, and here it equals the player's because slot 0
  // drove both times.
  EXPECT_EQ(*vs.cupStats.Find("SunnyCup"), (CupStats{2, 1}));
  EXPECT_TRUE(vs.hasChanged);
  EXPECT_EQ(p.unlockedCups, Strings{"RainbowCup"});
  EXPECT_EQ(p.UnlockNotifications().size(), 1u);

  // The rocket needs SunnyCup and RainbowCup. This win completes the pair, and the notification
  // for ThunderCup comes before the one for the vehicle.
  PlayCup(w.cups[1], 1);  // both cups of the rocket reward won
  EXPECT_EQ(p.unlockedCups, (Strings{"RainbowCup", "ThunderCup"}));
  EXPECT_TRUE(w.inventory->CheckForItem(w.rocket));
  EXPECT_EQ(NotificationTypes(),
            (std::vector{UnlockNotificationType::Cup, UnlockNotificationType::Cup,
                         UnlockNotificationType::Vehicle}));

  PlayCup(w.cups[2], 1);  // the last cup of the order unlocks nothing; the reward is owned
  EXPECT_EQ(p.UnlockNotifications().size(), 3u);
  // Viewing has to clear the mark on the stored record, which Find returns a pointer to, so that
  // the next lookup sees it cleared.
  p.Stats.vehicleStats.Find("Slot1")->ViewedStats();
  EXPECT_FALSE(p.Stats.GetVehicleStats(w.slots[0]).hasChanged);
}

TEST_F(PlayerDataTest, RestartingTheFirstCupRaceCountsAnotherPlay) {
  w.standings->StartNewCup(w.cups[0], w.teams[0], {w.teams[1]});
  p.CupLevelStarted(*w.standings, w.slots[0]);
  p.CupLevelStarted(*w.standings, w.slots[0]);  // restart
  // Moves the standings on to the second race. Of the three starts reported here, two belong to
  // the first race and count, while the third does not.
  w.standings->AdvanceCup({Result(3, 1, 30.0f, 1), RaceResult(w.teams[1], 2, 2, 31.0f, 0)});
  p.CupLevelStarted(*w.standings, w.slots[0]);  // the second race
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]).numPlays, 2);
  EXPECT_EQ(p.Stats.GetVehicleStats(w.slots[0]).cupStats.Find("SunnyCup")->numPlays, 2);
  EXPECT_TRUE(p.Stats.levelStats.empty());  // cup races keep no level statistics
}

TEST_F(PlayerDataTest, ARewardWithoutCupsIsGivenAtTheFirstCheckAndOnlyOnce) {
  // With no cups required the condition is met from the outset, so even a single race that has
  // nothing to do with cups hands out the rocket.
  w.rocketReward->requiredCups.clear();
  p.SingleRaceCompleted(w.levels[0], Result(1, 3, 40.0f, 0));
  EXPECT_TRUE(w.inventory->CheckForItem(w.rocket));
  EXPECT_EQ(NotificationTypes(), std::vector{UnlockNotificationType::Vehicle});
  EXPECT_EQ(w.services.calls.back(), "unlocked Rocket");
  p.CheckForNewUnlocks();  // owned now: no second notification
  EXPECT_EQ(p.UnlockNotifications().size(), 1u);
}

TEST_F(PlayerDataTest, ResetStartsOverButKeepsLanguageConsentKeysAndCupStatistics) {
  p.SetSelectedLanguage("fr");
  p.SetHasAgreedToTerms(true);
  p.SeasonalEvents = zk::SeasonalEvents{{"spring"}};
  p.SetNumCoins(999);
  w.Fill(*w.slots[1]);
  // Gives the slot a saved form besides its items; the reset must drop both, which IsValid and
  // IsSaveable check below.
  w.slots[1]->RefreshDNA();
  p.SingleRaceCompleted(w.levels[0], Result(1, 2, 30.0f, 1));
  PlayCup(w.cups[0], 1);
  w.seasonal->isEnabled = true;
  w.seasonalItem->startTimestamp = 5;
  // Enough coins for any of the slot prices, so that the reset has a bought slot to take back.
  w.player->SetNumCoins(1000);
  w.inventory->BuySlot();

  // Time moves on so that the launch stamp checked below can only have been written by the reset.
  w.now += 1000;
  p.ClearAll();
  // A reset player starts with 50 coins, not with none.
  EXPECT_EQ(p.NumCoins(), 50);
  EXPECT_EQ(p.LastLaunchTimestamp(), w.now);
  EXPECT_FALSE(w.slots[1]->IsValid());
  EXPECT_FALSE(w.slots[1]->IsSaveable());
  // Only the first level is open again, as at the start; Forest2, opened by the race above, has to
  // be locked.
  for (std::size_t i = 0; i < w.levels.size(); ++i) EXPECT_EQ(w.levels[i]->IsLocked(), i != 0) << i;
  EXPECT_FALSE(w.cups[1]->IsLocked());  // cups are not locked again
  EXPECT_FALSE(w.seasonal->isEnabled);
  EXPECT_EQ(w.seasonalItem->startTimestamp, 0);
  EXPECT_TRUE(p.UnlockNotifications().empty() && p.unlockedSingleRaceLevels.empty() &&
              p.unlockedCups.empty());
  EXPECT_EQ(w.inventory->ownedSlots, 0);
  EXPECT_FALSE(w.inventory->CheckForItem(w.rocket));
  EXPECT_TRUE(p.Stats.levelStats.empty());
  EXPECT_TRUE(p.Stats.vehicleStats.empty());
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]).numWins, 1);
  EXPECT_EQ(p.SelectedLanguage(), "fr");
  EXPECT_TRUE(p.HasAgreedToTerms());
  EXPECT_EQ(p.SeasonalEvents->viewedEventKeys, Strings{"spring"});
}

// Written out by hand instead of taken from Save, so a mistake shared by Save and Load cannot hide
// itself. The ids match assets of the fixture.
GameSave4 SavedRecord() {
  GameSave4 g;
  g.saveVersion = 4;
  g.selectedLanguage = "de";
  g.hasAgreedToTerms = true;
  g.selectedVehiclePosition = 2;
  g.coinCount = 321;
  g.lastLaunchTimestamp = 1'600'000'000;
  VehicleDNA a;
  a.teamId = "Bears";
  a.bodyId = "Truck";
  a.wheelFrontId = a.wheelBackId = "RoundWheel";
  a.helmetId = "RedHelmet";
  // The vehicles differ only in slot and team, so the team id shows which record ended up where.
  VehicleDNA b = a;
  b.saveSlotPosition = 2;
  b.teamId = "Owls";
  VehicleDNA lost = a;
  lost.saveSlotPosition = 7;  // no such slot
  lost.teamId = "Frogs";
  g.vehicles = std::vector{a, lost, b};
  g.unlocks = Unlocks{Strings{"Forest1", "Forest2"}, Strings{"RainbowCup"}};
  InventoryDNA inv;
  inv.ownedBodies = Strings{"Truck"};
  // Present but empty lists, which are not the same as absent ones.
  inv.ownedWheels = inv.ownedStickers = inv.ownedHelmets = inv.ownedParts = Strings{};
  inv.ownedSlots = 1;
  g.inventory = inv;
  g.seasonalEvents = zk::SeasonalEvents{{"spring"}};
  // The section has to exist before a cup can be written into it on the next line.
  g.stats = zk::Stats{};
  g.stats->cupStats.Set("SunnyCup", CupStats{3, 1});
  return g;
}

TEST_F(PlayerDataTest, LoadFillsTheProgressThroughTheLocaliserAndTheSlots) {
  int changes = 0;
  p.OnDataChange.Add(this, [&changes] { ++changes; });
  p.Load(SavedRecord());
  // The language must reach the localiser before any other call goes out.
  EXPECT_EQ(w.services.calls.front(), "lang de");
  EXPECT_EQ(p.SelectedLanguage(), "de");
  EXPECT_EQ(p.NumCoins(), 321);
  EXPECT_GE(changes, 1);
  EXPECT_TRUE(p.HasAgreedToTerms());
  EXPECT_EQ(p.LastLaunchTimestamp(), 1'600'000'000);
  EXPECT_FALSE(w.levels[1]->IsLocked());
  EXPECT_TRUE(w.levels[2]->IsLocked());
  EXPECT_FALSE(w.cups[1]->IsLocked());
  // The saved body comes first and the default one that the save lacks is added after it.
  EXPECT_EQ(Inventory::IdsFromList(w.inventory->OwnedBodies), (Strings{"Truck", "Buggy"}));
  EXPECT_EQ(p.Stats.GetCupStats(w.cups[0]).numPlays, 3);
  EXPECT_EQ(w.slots[0]->DNA()->teamId, "Bears");
  EXPECT_EQ(w.slots[1]->DNA(), nullptr);
  EXPECT_EQ(w.slots[2]->DNA()->teamId, "Owls");
  // Loading hands a slot only its saved form. The vehicle itself appears when Build looks up the
  // parts, so until then HasMadeVehicleDNA is true and HasMadeVehicle is false.
  EXPECT_FALSE(w.slots[2]->IsBuilt());
  EXPECT_EQ(w.tld->SelectedVehicle(), w.slots[2]);
  EXPECT_EQ(p.SelectedVehiclePosition(), 2);
  EXPECT_TRUE(p.HasMadeVehicleDNA());
  EXPECT_FALSE(p.HasMadeVehicle());  // not built yet
  w.slots[0]->Build(w.make);
  EXPECT_TRUE(p.HasMadeSingleVehicle());
}

TEST_F(PlayerDataTest, AVehicleWithoutASlotIsKeptAndWrittenBack) {
  p.Load(SavedRecord());
  ASSERT_EQ(p.UnplacedVehicles().size(), 1u);
  const GameSave4 out = p.Save(4, p.SelectedVehiclePosition());
  ASSERT_EQ(out.vehicles->size(), 3u);
  // Kept vehicles are written ahead of those in the garage, with their own slot number unchanged.
  EXPECT_EQ((*out.vehicles)[0].teamId, "Frogs");
  EXPECT_EQ((*out.vehicles)[0].saveSlotPosition, 7);

  // Two records for one slot: the later takes it, the earlier is not loaded at all, so deleting
  // the vehicle shown there leaves the slot empty after the next save and load.
  GameSave4 twice = SavedRecord();
  (*twice.vehicles)[1].saveSlotPosition = 0;
  // Frogs moves from slot 7 to slot 0, which Bears, earlier in the list, also claims.
  p.Load(twice);
  EXPECT_EQ(w.slots[0]->DNA()->teamId, "Frogs");
  EXPECT_TRUE(p.UnplacedVehicles().empty());
  p.Load(p.Save(4, 0));
  EXPECT_EQ(w.slots[0]->DNA()->teamId, "Frogs");
  w.slots[0]->ClearAll();
  p.Load(p.Save(4, 0));
  EXPECT_EQ(w.slots[0]->DNA(), nullptr);
  // Brings back a vehicle for slot 7, so that the reset has one to drop.
  p.Load(SavedRecord());

  p.ClearAll();  // the player's reset drops them too
  EXPECT_TRUE(p.Save(4, 0).vehicles->empty());
}

TEST_F(PlayerDataTest, AbsentInventoryListsLoadAsEmptyPlusDefaults) {
  GameSave4 g = SavedRecord();
  g.inventory = InventoryDNA{};  // no lists at all
  g.inventory->ownedSlots = 2;
  p.Load(g);
  EXPECT_EQ(Inventory::IdsFromList(w.inventory->OwnedBodies), Strings{"Buggy"});
  EXPECT_EQ(Inventory::IdsFromList(w.inventory->OwnedHelmets), Strings{"RedHelmet"});
  EXPECT_EQ(w.inventory->ownedSlots, 2);
  // Now whole sections are absent. What the load before set must not survive: the 2 owned slots go
  // back to 0, and saving still writes a complete record.
  g.inventory.reset();
  g.unlocks.reset();
  g.stats.reset();
  g.seasonalEvents.reset();
  g.vehicles.reset();
  p.Load(g);
  EXPECT_EQ(w.inventory->ownedSlots, 0);
  EXPECT_TRUE(p.unlockedSingleRaceLevels.empty());
  EXPECT_TRUE(p.Save(4, 0).IsComplete());
}

TEST_F(PlayerDataTest, SavingLeavesEmptySlotsOutAndKeepsSlotIndexes) {
  for (VehicleData* v : w.slots) w.Fill(*v);
  // A gap in the middle makes list index and slot number differ: entry 1 of the saved list is slot
  // 2.
  w.slots[1]->ClearAll();
  w.tld->SetSelectedVehicle(w.slots[2]);
  const GameSave4 out = p.Save(4, p.SelectedVehiclePosition());
  ASSERT_EQ(out.vehicles->size(), 2u);
  EXPECT_EQ((*out.vehicles)[0].saveSlotPosition, 0);
  EXPECT_EQ((*out.vehicles)[1].saveSlotPosition, 2);
  EXPECT_EQ(out.selectedVehiclePosition, 2);
  EXPECT_TRUE(out.IsComplete());
  // With nothing selected, position 0 is reported, so a save still holds a usable number.
  w.tld->SetSelectedVehicle(nullptr);
  EXPECT_EQ(p.SelectedVehiclePosition(), 0);
}

TEST_F(PlayerDataTest, SaveLoadSaveGivesTheSameBytesAndThePaintJobPixelForPixel) {
  p.InitNewUserData();
  p.SetSelectedLanguage("pt-br");
  p.SetNumCoins(500);
  w.inventory->BuyItem(w.truck);
  w.inventory->BuySlot();
  for (VehicleData* v : {w.slots[0], w.slots[2]}) w.Fill(*v);
  auto paint = engine::Texture2D::Create(64, 32, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
  // One odd pixel, off centre and half transparent, would reveal a flipped image, swapped channels
  // or lost alpha, which a plain fill could hide.
  paint->SetPixel(5, 7, engine::Color(1, 0, 0, 0.5f));
  w.slots[2]->SetPaintedTexture(paint);
  w.slots[2]->SetIsBuilt(true);
  p.SingleRaceStarted(w.levels[0]);
  p.SingleRaceCompleted(w.levels[0], Result(2, 2, 45.125f, 7));
  PlayCup(w.cups[0], 1);
  w.tld->SetSelectedVehicle(w.slots[2]);
  const std::string first = SaveJson::Write(p.Save(4, p.SelectedVehiclePosition()));

  // A second world has the same names but other objects, so the record can be resolved only by
  // what is written in it.
  test::ProgressWorld w2;
  const SaveLoadResult read = SaveStore().ReadSave(first);
  ASSERT_TRUE(read.record.has_value());
  w2.player->Load(*read.record);
  // The vehicles are not built yet here, so their saved forms must pass through as they were read.
  EXPECT_EQ(SaveJson::Write(w2.player->Save(4, w2.player->SelectedVehiclePosition())), first);

  VehicleData& painted = *w2.slots[2];
  painted.Build(w2.make);
  ASSERT_TRUE(painted.IsReady());
  ASSERT_NE(painted.userPaintedTexture, nullptr);
  // Stops the test before the comparison below reads 64 * 32 * 4 = 8192 bytes from a narrower
  // texture.
  ASSERT_EQ(painted.userPaintedTexture->width(), 64);
  EXPECT_EQ(std::vector<std::uint8_t>(painted.userPaintedTexture->data(),
                                      painted.userPaintedTexture->data() + 64 * 32 * 4),
            std::vector<std::uint8_t>(paint->data(), paint->data() + 64 * 32 * 4));
  // Built, the vehicle writes the same saved form again.
  w2.slots[0]->Build(w2.make);
  EXPECT_EQ(SaveJson::Write(w2.player->Save(4, w2.player->SelectedVehiclePosition())), first);
}

TEST_F(PlayerDataTest, ABareProgressCarriesARecordThroughUnchanged) {
  // No garage, inventory, configuration or hand-off record is attached, so the progress itself has
  // to hold every section, the selected position 2 included. The services are set because loading
  // passes on the language.
  PlayerData bare;
  bare.services = &w.services;
  GameSave4 g = SavedRecord();
  bare.Load(g);
  EXPECT_EQ(SaveJson::Write(bare.Save(4, bare.SelectedVehiclePosition())), SaveJson::Write(g));
}

}  // namespace
}  // namespace zk
