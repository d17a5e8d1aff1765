/*
 * Checks the configuration lookups (driver counts, random opponent draws, cups needed for a body),
 * the clearing of the choices for the next race, and the build day and settings listeners. Those
 * tests work on a small world or on local objects made anew inside each test, so they can change
 * lists freely. The GameDataTest fixture instead loads the game's assets and compares them with
 * each other: the player's progress, the worlds and the configuration refer to the same objects,
 * and their lists must agree in size and order.
 */
#include "game/core/GameConfigData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/BuildInfo.h"
#include "game/core/SettingsData.h"
#include "game/results/NormalLevelData.h"
#include "game/results/WorldData.h"
#include "tests/game/core/ProgressFixture.h"
#include "tests/support/EngineFixture.h"

namespace zk {
namespace {

TEST(GameConfigDataTest, DriversByDifficultyWithHardForAnyOtherValue) {
  test::ProgressWorld w;
  // Pairs of a raw difficulty and the driver count expected for it. The values 0, 4 and -1 must
  // fall back to 3, the count that value 3 gives, so a stray number cast to Difficulty still gets
  // an answer.
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 3}, {4, 3}, {-1, 3}};
  for (auto [difficulty, drivers] : cases)
    EXPECT_EQ(w.config->GetDriversForDifficulty(static_cast<Difficulty>(difficulty)), drivers)
        << difficulty;
}

TEST(GameConfigDataTest, OpponentTeamsAreDistinctAndNeverThePlayersTeam) {
  test::ProgressWorld w;
  w.config->availableTeams.push_back(w.teams[2]);  // listed twice: still drawn at most once
  // Leaving out teams[1] leaves three different teams in the list, just as many as are asked for.
  // Drawing the doubly listed teams[2] twice would shrink the set to 2, and fifty seeds make it
  // unlikely that such a slip goes unseen.
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    engine::Random::InitState(seed);
    const std::vector<Team*> drawn = w.config->GetTeamsExcluding(w.teams[1], 3);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(std::set<Team*>(drawn.begin(), drawn.end()).size(), 3u);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), w.teams[1]), 0);
  }
  engine::Random::InitState(7);
  // The generator is seeded again right before the second draw. The vectors are compared element
  // by element, so the same seed must give the same teams in the same order.
  const auto a = w.config->GetTeamsExcluding(w.teams[0], 2);
  engine::Random::InitState(7);
  EXPECT_EQ(w.config->GetTeamsExcluding(w.teams[0], 2), a);  // seeded: the same draw
}

TEST(GameConfigDataTest, AskingForMoreTeamsThanThereAreGivesAllOthersInsteadOfHanging) {
  test::ProgressWorld w;
  // Ten are asked for and three can be had, so the draw has to stop when no new team is left.
  std::vector<Team*> drawn = w.config->GetTeamsExcluding(w.teams[0], 10);
  // The draw comes in random order; sorting both lists by pointer makes the comparison about
  // membership alone.
  std::sort(drawn.begin(), drawn.end());
  std::vector<Team*> others = {w.teams[1], w.teams[2], w.teams[3]};
  std::sort(others.begin(), others.end());
  EXPECT_EQ(drawn, others);
  // With the excluded team as the sole entry there is nothing to draw, and a negative count also
  // gives an empty list. Excluding nullptr excludes nobody, so the one listed team comes back
  // although five were asked for.
  w.config->availableTeams = {w.teams[0]};
  EXPECT_TRUE(w.config->GetTeamsExcluding(w.teams[0], 1).empty());
  EXPECT_TRUE(w.config->GetTeamsExcluding(w.teams[0], -2).empty());
  EXPECT_EQ(w.config->GetTeamsExcluding(nullptr, 5).size(), 1u);
}

TEST(GameConfigDataTest, CupsRequiredForABodyFromEveryRewardThatGivesIt) {
  test::ProgressWorld w;
  auto* second = w.Make<UnlockableData>("RocketAgain");
  second->vehicleBodyToUnlock = w.rocket;
  second->requiredCups = {w.cups[1], w.cups[2]};
  auto* other = w.Make<UnlockableData>("TruckReward");
  other->vehicleBodyToUnlock = w.truck;
  other->requiredCups = {w.cups[0]};
  // The order of this list shows in the result: the two rocket rewards add their cups one after
  // the other, skipping the truck reward between them. cups[1] is required by both and is expected
  // twice, so callers must not take the result for a set.
  w.config->unlockableRewards = {w.rocketReward, other, second};
  EXPECT_EQ(w.config->GetCupsRequiredToUnlock(w.rocket),
            (std::vector<CupData*>{w.cups[0], w.cups[1], w.cups[1], w.cups[2]}));
  EXPECT_EQ(w.config->GetCupsRequiredToUnlock(w.truck), std::vector<CupData*>{w.cups[0]});
  EXPECT_TRUE(w.config->GetCupsRequiredToUnlock(w.buggy).empty());
}

TEST(TransitoryLevelDataTest, ClearAllEmptiesChoicesAndStandingsButKeepsTheMode) {
  test::ProgressWorld w;
  TransitoryLevelData& tld = *w.tld;
  tld.SetSelectedGameMode(GameMode::Cup);
  tld.SetSelectedVehicle(w.slots[0]);
  tld.SetJustUnlockedCup(w.cups[1]);
  tld.SetIsTutorialRace(true);
  // No level or world is selected by hand in this test; the two checks below depend on the cup
  // started here.
  w.standings->StartNewCup(w.cups[0], w.teams[0], {w.teams[1]});
  EXPECT_EQ(tld.SelectedLevel(), w.levels[0]);  // the cup's first level and its world
  EXPECT_EQ(tld.SelectedWorld(), w.worlds[0]);
  EXPECT_TRUE(tld.IsCupInProgress());
  // The clearing reaches through to the attached standings, which is why their cup is checked for
  // nullptr as well.
  tld.ClearAll();
  EXPECT_EQ(tld.SelectedGameMode(), GameMode::Cup);
  EXPECT_EQ(tld.SelectedVehicle(), nullptr);
  EXPECT_EQ(tld.SelectedLevel(), nullptr);
  EXPECT_EQ(tld.JustUnlockedCup(), nullptr);
  EXPECT_FALSE(tld.IsTutorialRace());
  EXPECT_FALSE(tld.IsCupInProgress());
  EXPECT_EQ(w.standings->Cup(), nullptr);
  tld.SetCupStandings(nullptr);
  EXPECT_FALSE(tld.IsCupInProgress());
  tld.ClearAll();  // no standings attached: nothing to clear
}

TEST(BuildInfoAndSettingsTest, BuildDayIsWrittenYyyyMMddAndSettingsNotifyAfterStoring) {
  BuildInfo info;
  // Month 3 and day 7 must be padded to two digits, giving 20260307 and not 202637.
  info.SetBuildInfo("412", std::chrono::year{2026} / 3 / 7);
  EXPECT_EQ(info.BuildNumber(), "412");
  EXPECT_EQ(info.BuildDate(), "20260307");

  SettingsData settings;
  std::vector<std::string> seen;
  // Each listener reads the value back through the getter instead of being handed it. A notice
  // sent before the value was stored would record the old one, for example "s0" where "s1" is
  // expected.
  settings.OnLanguageChanged.Add(&seen, [&] { seen.push_back("lang " + settings.Language()); });
  settings.OnSoundChanged.Add(&seen,
                              [&] { seen.push_back(settings.IsSoundMuted() ? "s1" : "s0"); });
  settings.OnMusicChanged.Add(&seen,
                              [&] { seen.push_back(settings.IsMusicMuted() ? "m1" : "m0"); });
  settings.SetLanguage("fr");
  settings.SetIsSoundMuted(true);
  settings.SetIsMusicMuted(true);
  settings.SetIsSoundMuted(false);
  EXPECT_EQ(seen, (std::vector<std::string>{"lang fr", "s1", "m1", "s0"}));
}

// The game's own data: every configuration list has entries and they fit together.
class GameDataTest : public testing_support::EngineTest {
 protected:
  // Set in the constructor because gtest runs it before SetUp.
  GameDataTest() { assetsDir = ZK_ASSETS_DIR; }
};

TEST_F(GameDataTest, ConfigurationAndProgressAssetsLoadAndFitTogether) {
  using engine::AssetDatabase;
  // Load errors count here when their text names one of these folders. The slash on both sides
  // keeps "LevelData" from matching inside "TransitoryLevelData".
  for (const std::string& e : errors)
    for (const char* mine :
         {"GameConfigData", "TransitoryLevelData", "BuildInfo", "SettingsData", "LevelData",
          "WorldData", "CupData", "CupStandings", "PlayerData", "Inventory", "VehicleData"})
      EXPECT_EQ(e.find(std::string("/") + mine + "/"), std::string::npos) << e;
  auto* config = AssetDatabase::Get<GameConfigData>("GameConfigData");
  auto* player = AssetDatabase::Get<PlayerData>("PlayerData");
  auto* tld = AssetDatabase::Get<TransitoryLevelData>("TransitoryLevelData");
  ASSERT_TRUE(config && player && tld && player->Inventory);
  // These compare pointers: the references between the assets must lead to the very objects the
  // database hands out, or progress written through one would not be seen through the other.
  EXPECT_EQ(player->gameConfigData, config);
  EXPECT_EQ(player->tld, tld);
  ASSERT_NE(tld->CupStandings(), nullptr);
  EXPECT_EQ(player->Inventory->playerData, player);
  EXPECT_FALSE(config->cups.empty());
  EXPECT_EQ(config->cups.size(), config->cupUnlockOrder.size());
  EXPECT_EQ(config->singleRaceUnlockOrder.size(), player->levelData.size());
  EXPECT_FALSE(config->unlockableRewards.empty());
  // One entry more than maxOwnedSlots, so that an index equal to maxOwnedSlots is still inside the
  // list.
  EXPECT_EQ(config->slotCosts.size(), static_cast<std::size_t>(config->maxOwnedSlots) + 1);
  EXPECT_EQ(player->vehicleData.size(),
            static_cast<std::size_t>(config->freeSlots + config->maxOwnedSlots));
  // The drivers plus the player: with 3 drivers on Hard, at least 4 teams and, below, points for
  // at least 4 positions.
  EXPECT_GE(config->availableTeams.size(),
            static_cast<std::size_t>(config->GetDriversForDifficulty(Difficulty::Hard)) + 1);
  EXPECT_GE(config->cupPointsAwardedForPosition.size(),
            static_cast<std::size_t>(config->GetDriversForDifficulty(Difficulty::Hard)) + 1);
  for (const WorldData* world : player->wordData) {
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->LevelData.empty());
    for (const LevelData* level : world->LevelData) EXPECT_EQ(level->world, world);
  }
  for (const CupData* cup : config->cups) EXPECT_GT(cup->LevelCount(), 0) << cup->name();
  // A brand-new player: only the first level and first cup are open.
  EXPECT_FALSE(player->levelData.front()->IsLocked());
  EXPECT_TRUE(player->levelData.back()->IsLocked());
  EXPECT_FALSE(config->cupUnlockOrder.front()->IsLocked());
}

// Worlds are raced through in the order the player's progress lists them: the unlock order runs
// through each world's levels in turn, so finishing a world's last level opens the next world.
TEST_F(GameDataTest, EveryWorldsLevelsAreUnlockedInWorldOrder) {
  using engine::AssetDatabase;
  auto* config = AssetDatabase::Get<GameConfigData>("GameConfigData");
  auto* player = AssetDatabase::Get<PlayerData>("PlayerData");
  ASSERT_TRUE(config && player);
  const std::vector<WorldData*> worlds = AssetDatabase::GetAll<WorldData>();
  // The sets compare which worlds are listed but hide repeats; the size check after them catches a
  // world that is listed twice.
  EXPECT_EQ(std::set<WorldData*>(player->wordData.begin(), player->wordData.end()),
            std::set<WorldData*>(worlds.begin(), worlds.end()))
      << "a world asset the player can never reach";
  EXPECT_EQ(player->wordData.size(), worlds.size()) << "a world listed twice";

  std::vector<const LevelData*> byWorld;
  for (const WorldData* world : player->wordData) {
    ASSERT_NE(world, nullptr);
    EXPECT_NE(world->WorldSelectImage, nullptr) << world->name();
    EXPECT_FALSE(world->AnalyticsName().empty()) << world->name();
    for (const LevelData* level : world->LevelData) {
      ASSERT_NE(level, nullptr) << world->name();
      // Flattens the worlds into one list, world by world, which is the order both the unlock list
      // and the player's progress must have.
      byWorld.push_back(level);
    }
  }
  // Copied so that the pointers share one element type and the vectors can be compared directly.
  const std::vector<const LevelData*> order(config->singleRaceUnlockOrder.begin(),
                                            config->singleRaceUnlockOrder.end());
  EXPECT_EQ(order, byWorld);
  const std::vector<const LevelData*> progress(player->levelData.begin(), player->levelData.end());
  EXPECT_EQ(progress, byWorld);

  for (const NormalLevelData* level : player->levelData) {
    EXPECT_NE(level->OpponentSpeeds(), nullptr) << level->name();
    EXPECT_FALSE(level->LevelName().empty()) << level->name();
    EXPECT_FALSE(level->AnalyticsName().empty()) << level->name();
    // A level asset named Forest2, for example, must carry the template LevelForest2.
    EXPECT_EQ(level->assetTemplate, "Level" + level->name()) << level->name();
  }
  // Finishing the last level of one world opens the next world: the world changes exactly at
  // each world's first level.
  for (std::size_t w = 1; w < player->wordData.size(); ++w) {
    // Starts at the second world, since the first has none before it. The level just ahead of this
    // world's first one in the unlock order must belong to the previous world.
    const WorldData* world = player->wordData[w];
    ASSERT_FALSE(world->LevelData.empty());
    const auto at = std::find(order.begin(), order.end(), world->LevelData.front());
    // Guards the step back below: at the beginning of the list there is no element before it.
    ASSERT_NE(at, order.begin());
    EXPECT_EQ((*(at - 1))->world, player->wordData[w - 1]) << world->name();
  }
  // The fourth world's levels are raced as volcanic levels by the race: their names say so.
  const WorldData* volcanic = AssetDatabase::Get<WorldData>("Volcanic");
  ASSERT_NE(volcanic, nullptr);
  EXPECT_EQ(player->wordData.back(), volcanic);
  ASSERT_EQ(volcanic->LevelData.size(), 4u);
  for (const LevelData* level : volcanic->LevelData)
    EXPECT_NE(level->AssetKey().find("Volcanic"), std::string::npos) << level->name();
  for (const LevelData* level : order)
    if (level->world != volcanic) {
      // The other direction matters too: a level of another world with this word in its key would
      // be taken for a volcanic one.
      EXPECT_EQ(level->AssetKey().find("Volcanic"), std::string::npos) << level->name();
    }
}

}  // namespace
}  // namespace zk
