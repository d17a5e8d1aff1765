/*
 * Checks what StartCup does to the standings, the selected level and game mode, and the service
 * reports when a cup starts or is refused. The fixture selects a vehicle with a team and sets up
 * the team pool, and Start passes the shared world objects to StartCup. Opponents come from the
 * seeded random stream, so tests set the seed right before each start whose draw they compare. A
 * refused start must leave all the checked state as it was.
 */
#include "game/results/CupStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

class CupStartTest : public ::testing::Test {
 protected:
  CupStartTest() {
    // A pool larger than the Hard count, so the draw has something to choose; the player's team
    // sits inside the pool, not at an end.
    for (const char* n : {"Moles", "Hares"}) w.config->availableTeams.push_back(w.Make<Team>(n));
    // Three different counts, so the number of opponents shows which one was used: 4 is the Hard
    // count, even for a cup labelled easy.
    w.config->driversEasyDifficulty = 1;
    w.config->driversMediumDifficulty = 2;
    w.config->driversHardDifficulty = 4;
    // Mixed case here, while the report is expected to carry "owl pals" in lower case.
    w.teams[2]->analyticsName = "Owl Pals";
    w.Fill(*w.slots[0], w.teams[2]);
    w.tld->SetSelectedVehicle(w.slots[0]);
    // Set so that a successful start can be seen to clear it and a refused one to leave it alone.
    w.tld->SetIsTutorialRace(true);
    w.cups[1]->levels = {w.levels[2], w.levels[3]};
    w.cups[1]->difficulty = CupDifficulty::easy;  // a label only
  }
  bool Start(CupData* cup) { return StartCup(cup, *w.tld, *w.config, *w.standings, w.services); }
  Team* playerTeam() { return w.teams[2]; }

  test::ProgressWorld w;
  CupStandings& s = *w.standings;
};

TEST_F(CupStartTest, StartsTheCupAgainstTheHardCountWithoutThePlayersTeam) {
  for (std::uint32_t seed : {1u, 2u, 3u, 42u, 977u}) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    ASSERT_TRUE(Start(w.cups[1]));

    EXPECT_EQ(s.Cup(), w.cups[1]);
    EXPECT_EQ(s.PlayerTeam(), playerTeam());
    const std::vector<Team*>& opponents = s.OpponentTeams();
    EXPECT_EQ(opponents.size(), 4u);
    EXPECT_EQ(std::count(opponents.begin(), opponents.end(), playerTeam()), 0);
    // A set drops duplicates, so equal sizes mean that no team was drawn twice.
    EXPECT_EQ(std::set<Team*>(opponents.begin(), opponents.end()).size(), opponents.size());
    EXPECT_TRUE(s.IsCupInProgress());
    EXPECT_EQ(s.GetCurrentStandings().at(playerTeam()), CupStanding(5, 0));

    EXPECT_EQ(w.tld->SelectedGameMode(), GameMode::Cup);
    EXPECT_FALSE(w.tld->IsTutorialRace());
    EXPECT_EQ(w.tld->SelectedLevel(), w.levels[2]);
    EXPECT_EQ(w.tld->SelectedWorld(), w.worlds[1]);
    EXPECT_EQ(w.services.calls.back(),
              "general cup selection|content selection|owl pals|cupselectevent");
  }
}

TEST_F(CupStartTest, TheDrawFollowsTheSeededStream) {
  engine::Random::InitState(12345);
  // Makes the draw directly, then rewinds the stream with the same seed. If StartCup took a random
  // number before picking teams, its list would differ from this one.
  const std::vector<Team*> expected = w.config->GetTeamsExcluding(playerTeam(), 4);
  engine::Random::InitState(12345);
  ASSERT_TRUE(Start(w.cups[0]));
  EXPECT_EQ(s.OpponentTeams(), expected);  // in drawing order

  // Different seeds give different orders, yet each seed repeats its own.
  std::set<std::vector<Team*>> orders;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    engine::Random::InitState(seed);
    ASSERT_TRUE(Start(w.cups[0]));
    const std::vector<Team*> first = s.OpponentTeams();
    engine::Random::InitState(seed);
    ASSERT_TRUE(Start(w.cups[0]));
    EXPECT_EQ(s.OpponentTeams(), first);
    orders.insert(first);
  }
  EXPECT_GT(orders.size(), 1u);
}

TEST_F(CupStartTest, WithoutACupOrAVehicleTeamNothingChanges) {
  VehicleData teamless;
  struct Case {
    const char* what;
    bool withCup;
    VehicleData* vehicle;
  };
  const Case cases[] = {
      {"no cup", false, w.slots[0]},
      {"no selected vehicle", true, nullptr},
      {"a vehicle without a team", true, &teamless},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.tld->SetSelectedVehicle(c.vehicle);
    // This is not the first level of cups[1], so a refused start that still selected a level would
    // be noticed. These cases also have to run before the first successful start, which would
    // clear the tutorial flag and change the game mode.
    w.tld->SetSelectedLevel(w.levels[5]);
    const std::size_t reports = w.services.calls.size();
    EXPECT_FALSE(Start(c.withCup ? w.cups[1] : nullptr));
    EXPECT_FALSE(s.IsCupInProgress());
    EXPECT_EQ(s.Cup(), nullptr);
    EXPECT_TRUE(s.OpponentTeams().empty());
    EXPECT_EQ(w.tld->SelectedGameMode(), GameMode::SingleRace);
    EXPECT_TRUE(w.tld->IsTutorialRace());
    EXPECT_EQ(w.tld->SelectedLevel(), w.levels[5]);
    EXPECT_EQ(w.services.calls.size(), reports);
  }

  // A cup already running is left as it is.
  w.tld->SetSelectedVehicle(w.slots[0]);
  ASSERT_TRUE(Start(w.cups[1]));
  // One result moves the cup to its second level, so a restart would show as index 0 again.
  s.AdvanceCup({{playerTeam(), 0, 1, 10.0f, 0}});
  w.tld->SetSelectedVehicle(nullptr);
  EXPECT_FALSE(Start(w.cups[0]));
  EXPECT_EQ(s.Cup(), w.cups[1]);
  EXPECT_EQ(s.CurrLevelIndex(), 1);
}

}  // namespace
}  // namespace zk
