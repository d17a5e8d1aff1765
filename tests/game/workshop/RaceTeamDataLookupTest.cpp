/*
 * Checks how race and menu entries are looked up by team and how opponents are drawn for a race.
 * The fixture builds five teams, T1 to T5, with one entry per team in each lookup, so the same
 * index means the same team in all three lists. The tests then query those lists by id, by team
 * pointer and by random draw, reseeding the engine's shared random state wherever the draw itself
 * matters.
 */
#include "game/workshop/RaceTeamDataLookup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/serial/AssetDatabase.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"
#include "game/workshop/TeamMenuDataLookup.h"
#include "game/workshop/TeamRaceData.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AssetDatabase;

class TeamLookupTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    race = AssetDatabase::Create<zk::RaceTeamDataLookup>("Race");
    menu = AssetDatabase::Create<zk::TeamMenuDataLookup>("Menu");
    for (const char* id : {"T1", "T2", "T3", "T4", "T5"}) {
      auto* team = AssetDatabase::Create<zk::Team>(id);
      teams.push_back(team);
      auto* r = AssetDatabase::Create<zk::TeamRaceData>(std::string(id) + "Race");
      r->team = team;
      race->teams.push_back(r);
      auto* m = AssetDatabase::Create<zk::TeamMenuData>(std::string(id) + "Menu");
      m->team = team;
      menu->teamsMenuData.push_back(m);
    }
  }
  // A null entry becomes "(none)", so a failed lookup shows up as a text mismatch instead of a
  // crash.
  static std::string Id(const zk::TeamRaceData* e) { return e ? e->team->Id() : "(none)"; }

  zk::RaceTeamDataLookup* race = nullptr;
  zk::TeamMenuDataLookup* menu = nullptr;
  std::vector<zk::Team*> teams;
};

TEST_F(TeamLookupTest, RaceLookupHasNoFallbackWhileTheMenuLookupFallsBackToTheFirst) {
  EXPECT_EQ(Id(race->GetTeamByID("T3")), "T3");
  EXPECT_EQ(race->GetTeamByID("Nobody"), nullptr);
  EXPECT_EQ(menu->GetTeamMenuDataById("T3")->team->Id(), "T3");
  EXPECT_EQ(menu->GetTeamMenuDataById("Nobody")->team->Id(), "T1");

  auto* stranger = AssetDatabase::Create<zk::Team>("Stranger");
  // The result keeps the order and length of the request: an unknown or null team leaves a null in
  // its position rather than closing the gap.
  const auto selected = race->GetSelectedTeams({teams[4], stranger, nullptr, teams[0]});
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_EQ(Id(selected[0]), "T5");
  EXPECT_EQ(selected[1], nullptr);
  EXPECT_EQ(selected[2], nullptr);
  EXPECT_EQ(Id(selected[3]), "T1");
}

TEST_F(TeamLookupTest, OpponentsAreDifferentTeamsAndNeverThePlayersOwn) {
  std::set<std::string> everDrawn;
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    engine::Random::InitState(seed);
    const auto drawn = race->GetTeamsExcluding("T2", 3);
    ASSERT_EQ(drawn.size(), 3u);
    std::set<std::string> ids;
    for (auto* e : drawn) ids.insert(Id(e));
    // The set merges repeats, so three ids from three entries means three different teams.
    EXPECT_EQ(ids.size(), 3u) << "seed " << seed;
    EXPECT_FALSE(ids.count("T2")) << "seed " << seed;
    everDrawn.insert(ids.begin(), ids.end());
  }
  // Over the 50 seeds each eligible team must turn up at least once, so a draw that always skips
  // one fails here.
  EXPECT_EQ(everDrawn, (std::set<std::string>{"T1", "T3", "T4", "T5"}));

  // The same seed draws the same opponents.
  engine::Random::InitState(7);
  const auto a = race->GetTeamsExcluding("T2", 3);
  engine::Random::InitState(7);
  EXPECT_EQ(race->GetTeamsExcluding("T2", 3), a);
}

TEST_F(TeamLookupTest, AskingForMoreOpponentsThanExistReturnsAllOfThemInsteadOfHanging) {
  const auto all = race->GetTeamsExcluding("T1", 10);
  std::set<std::string> ids;
  for (auto* e : all) ids.insert(Id(e));
  EXPECT_EQ(ids, (std::set<std::string>{"T2", "T3", "T4", "T5"}));
  EXPECT_EQ(all.size(), 4u);

  EXPECT_TRUE(race->GetTeamsExcluding("T1", 0).empty());
  EXPECT_TRUE(race->GetTeamsExcluding("T1", -2).empty());

  // Entries that failed to load, a second entry for a team, or only the player's team.
  race->teams.push_back(nullptr);
  race->teams.push_back(race->teams[1]);
  auto* t2Again = AssetDatabase::Create<zk::TeamRaceData>("T2RaceAgain");
  t2Again->team = teams[1];
  race->teams.push_back(t2Again);
  // Eight entries now: less T1's, the null and two repeats of T2, four remain. Repeats count by
  // team, since the last one is a separate object.
  EXPECT_EQ(race->GetTeamsExcluding("T1", 10).size(), 4u);
  race->teams = {race->teams[0]};
  EXPECT_TRUE(race->GetTeamsExcluding("T1", 3).empty());
}

}  // namespace
