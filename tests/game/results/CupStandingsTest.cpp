/*
 * Runs the standings object through whole cups and checks points, places, stored snapshots, level
 * changes and events after the races. The fixture starts a two-level cup for one player and three
 * opponents. Tests feed finishing orders in through AdvanceCup, then read back the standings, the
 * recorded results and the level selected in w.tld. StartNewCup has to come before AdvanceCup; the
 * fixture makes that call, and tests that need other levels or teams call it again, which replaces
 * the first cup. The final test stands apart and checks when a world counts as locked.
 */
#include "game/results/CupStandings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

class CupStandingsTest : public ::testing::Test {
 protected:
  // Each test of this fixture begins with the cup already in progress at its first level and
  // nobody holding points.
  CupStandingsTest() {
    cup.levels = {w.levels[0], w.levels[1]};
    s.StartNewCup(&cup, player(), {a(), b(), c()});
  }
  Team* player() { return w.teams[0]; }
  Team* a() { return w.teams[1]; }
  Team* b() { return w.teams[2]; }
  Team* c() { return w.teams[3]; }
  // Turns a finishing order into results: the first team listed gets position 1, the next 2, and
  // so on. Stars, time and coins are equal for all, so the order alone decides the points.
  // Race({b(), a()}) puts b first and a second; a team left out gets no result.
  std::vector<RaceResult> Race(std::vector<Team*> order) {
    std::vector<RaceResult> r;
    for (std::size_t i = 0; i < order.size(); ++i)
      r.emplace_back(order[i], 0, static_cast<int>(i) + 1, 10.0f, 0);
    return r;
  }

  // Declared before s, because members are initialised in declaration order and s binds to the
  // standings object that w holds.
  test::ProgressWorld w;
  CupData cup;
  CupStandings& s = *w.standings;
};

// The order of the opponents list becomes places 1 to 3, and the player goes behind them at 4.
TEST_F(CupStandingsTest, StartsWithOpponentsInOrderAndThePlayerLast) {
  const auto st = s.GetCurrentStandings();
  EXPECT_EQ(st.at(a()), CupStanding(1, 0));
  EXPECT_EQ(st.at(c()), CupStanding(3, 0));
  EXPECT_EQ(st.at(player()), CupStanding(4, 0));
  EXPECT_TRUE(s.IsCupInProgress());
  EXPECT_FALSE(s.DidPlayerWin());
}

TEST_F(CupStandingsTest, PointsTieGoesToWhoFinishedAheadInTheLatestRace) {
  s.AdvanceCup(Race({a(), player(), b(), c()}));  // a 10, player 6
  EXPECT_EQ(s.CurrLevelIndex(), 1);
  EXPECT_EQ(w.tld->SelectedLevel(), w.levels[1]);
  // Level -1 means the standings before the first race, which stay readable after points have been
  // scored.
  EXPECT_EQ(s.GetStandingsByLevel(-1).at(player()), CupStanding(4, 0));
  s.AdvanceCup(Race({player(), b(), c(), a()}));  // player 16, a 11, b 9, c 4
  EXPECT_TRUE(s.HasCupFinished());
  EXPECT_FALSE(s.IsCupInProgress());
  EXPECT_TRUE(s.DidPlayerWin());
  const auto st = s.GetCurrentStandings();
  EXPECT_EQ(st.at(a()), CupStanding(2, 11));
  const auto before = st;
  s.AdvanceCup(Race({a(), b(), c(), player()}));  // finished: ignored
  EXPECT_EQ(s.GetCurrentStandings(), before);
}

// Winning the last race lifts the player from 1 to 11, still behind a on 10 + 3 and b on 6 + 6.
// The cup is decided by the final place, not by the latest result.
TEST_F(CupStandingsTest, WinningTheLastRaceIsNotWinningTheCup) {
  s.AdvanceCup(Race({a(), b(), c(), player()}));  // a 10, player 1
  s.AdvanceCup(Race({player(), b(), a(), c()}));  // a 13, b 12, player 11
  EXPECT_TRUE(s.HasCupFinished());
  EXPECT_FALSE(s.DidPlayerWin());
  EXPECT_EQ(s.GetCurrentStandings().at(player()).Place, 3);
}

// Places must run 1..n with no gaps and no sharing.
void ExpectPlacesWithoutGaps(const CupStandings::Standings& st) {
  // Sorting first makes a shared place show up as a mismatch: 1, 2, 2, 4 fails at index 2, where 3
  // is expected.
  std::vector<int> places;
  for (const auto& [team, standing] : st) places.push_back(standing.Place);
  std::sort(places.begin(), places.end());
  for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], static_cast<int>(i) + 1);
}

TEST_F(CupStandingsTest, TiesOnPointsGoToTheBetterFinishOfTheLatestRace) {
  // Teams by index: 0 player, 1 a, 2 b, 3 c. Points 10, 6, 3, 1 for places 1..4.
  struct Entry {
    int team;
    // Counted from 1. The table also uses 0 and 5, which lie outside the points table.
    int position;
  };
  struct Case {
    const char* what;
    // One inner list per race, in the order the results are handed to AdvanceCup; that order
    // matters when two teams share a position.
    std::vector<std::vector<Entry>> races;
    std::vector<std::pair<int, CupStanding>> expect;
  };
  // In the first row, race one gives a 10, b 6, c 3 and the player 1. Race two adds 1, 3, 6 and
  // 10, so the player and a are level on 11, and b and c on 9. The player beat a and c beat b in
  // that second race, which settles both pairs. In the shared-position rows b and c match on
  // points and on position, so the input order separates them.
  const Case cases[] = {
      {"level on points after two races",
       {{{1, 1}, {2, 2}, {3, 3}, {0, 4}}, {{0, 1}, {3, 2}, {2, 3}, {1, 4}}},
       {{0, {1, 11}}, {1, {2, 11}}, {3, {3, 9}}, {2, {4, 9}}}},
      {"the same totals the other way round",
       {{{0, 1}, {3, 2}, {2, 3}, {1, 4}}, {{1, 1}, {2, 2}, {3, 3}, {0, 4}}},
       {{1, {1, 11}}, {0, {2, 11}}, {2, {3, 9}}, {3, {4, 9}}}},
      {"a shared position keeps the incoming order",
       {{{1, 1}, {2, 2}, {3, 2}, {0, 3}}},
       {{1, {1, 10}}, {2, {2, 6}}, {3, {3, 6}}, {0, {4, 3}}}},
      {"the shared position listed the other way",
       {{{0, 3}, {3, 2}, {1, 1}, {2, 2}}},
       {{1, {1, 10}}, {3, {2, 6}}, {2, {3, 6}}, {0, {4, 3}}}},
      {"positions outside the points table earn nothing",
       {{{1, 1}, {2, 0}, {3, 5}, {0, 2}}},
       {{1, {1, 10}}, {0, {2, 6}}, {2, {3, 0}}, {3, {4, 0}}}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    // Restarts the cup so that no points carry over from the previous row.
    s.StartNewCup(&cup, player(), {a(), b(), c()});
    for (const auto& race : tc.races) {
      std::vector<RaceResult> results;
      for (const Entry& e : race) results.emplace_back(w.teams[e.team], 0, e.position, 10.0f, 0);
      s.AdvanceCup(results);
    }
    const auto st = s.GetCurrentStandings();
    ASSERT_EQ(st.size(), tc.expect.size());
    for (const auto& [team, standing] : tc.expect) EXPECT_EQ(st.at(w.teams[team]), standing);
    ExpectPlacesWithoutGaps(st);
  }
}

TEST_F(CupStandingsTest, AThreeRaceCupKeepsEverySnapshotAndResult) {
  cup.levels = {w.levels[2], w.levels[3], w.levels[4]};
  int starts = 0, changes = 0, finishes = 0;
  // The address of each counter serves as its listener's key. The listeners go in before
  // StartNewCup so that this start is counted; the fixture's own start came earlier and is not.
  s.OnCupStart.Add(&starts, [&] { ++starts; });
  s.OnStandingsChanged.Add(&changes, [&] { ++changes; });
  s.OnCupFinish.Add(&finishes, [&] { ++finishes; });
  s.StartNewCup(&cup, player(), {a(), b(), c()});
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(w.tld->SelectedLevel(), w.levels[2]);
  EXPECT_EQ(w.tld->SelectedWorld(), w.worlds[1]);
  EXPECT_TRUE(w.tld->IsCupInProgress());
  const auto starting = s.GetCurrentStandings();

  // What a level without a recorded race reports: the opponents in their given order at positions
  // 1 to 3, the player at 4, and zero stars, time and coins.
  const std::vector<RaceResult> placeholder = {
      {a(), 0, 1, 0.0f, 0}, {b(), 0, 2, 0.0f, 0}, {c(), 0, 3, 0.0f, 0}, {player(), 0, 4, 0.0f, 0}};
  const RaceResult playerPlaceholder(player(), 0, 4, 0.0f, 0);
  EXPECT_EQ(s.GetRaceResults(0), placeholder);
  EXPECT_EQ(s.GetPlayerRaceResult(0), playerPlaceholder);

  // Handed over out of order: recorded sorted by position.
  const RaceResult mine(player(), 2, 2, 41.5f, 7);
  s.AdvanceCup({{c(), 1, 3, 43.0f, 0}, mine, {a(), 3, 1, 40.0f, 0}, {b(), 0, 4, 44.0f, 0}});
  EXPECT_EQ(s.CurrLevelIndex(), 1);
  EXPECT_EQ(s.PrevLevel(), w.levels[2]);
  EXPECT_EQ(w.tld->SelectedLevel(), w.levels[3]);
  ASSERT_EQ(s.LevelResults().size(), 1u);
  std::vector<const Team*> order;
  for (const RaceResult& r : s.GetRaceResults(0)) order.push_back(r.Team);
  EXPECT_EQ(order, (std::vector<const Team*>{a(), player(), c(), b()}));
  EXPECT_EQ(s.GetPlayerRaceResult(0), mine);
  EXPECT_EQ(s.GetRaceResults(1), placeholder);
  EXPECT_EQ(s.GetStandingsByLevel(-1), starting);
  // Positions 1 to 4 went to a, the player, c and b, so they stand on 10, 6, 3 and 1 points.
  const auto afterFirst = s.GetCurrentStandings();
  EXPECT_EQ(s.GetStandingsByLevel(0), afterFirst);  // no snapshot under 0 until a later race
  EXPECT_EQ(afterFirst.at(player()), CupStanding(2, 6));

  s.AdvanceCup(Race({b(), a(), player(), c()}));  // a 16, b 11, player 9, c 4
  EXPECT_EQ(w.tld->SelectedLevel(), w.levels[4]);
  EXPECT_EQ(s.GetStandingsByLevel(0), afterFirst);
  EXPECT_EQ(s.GetStandingsByLevel(-1), starting);
  const auto afterSecond = s.GetCurrentStandings();
  EXPECT_EQ(afterSecond.at(player()), CupStanding(3, 9));
  EXPECT_EQ(finishes, 0);
  EXPECT_TRUE(s.IsCupInProgress());

  // The player reaches 9 + 10 and a reaches 16 + 3, a tie on 19. The player won this race and a
  // came third, so the player takes first place and the cup.
  s.AdvanceCup(Race({player(), c(), a(), b()}));  // player 19, a 19, b 12, c 10
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(s.HasCupFinished());
  EXPECT_FALSE(s.IsCupInProgress());
  EXPECT_FALSE(w.tld->IsCupInProgress());
  EXPECT_EQ(w.tld->SelectedLevel(), w.levels[4]);  // no level past the last
  EXPECT_EQ(s.GetStandingsByLevel(1), afterSecond);
  EXPECT_EQ(s.GetStandingsByLevel(2), s.GetCurrentStandings());
  EXPECT_EQ(s.GetCurrentStandings().at(player()), CupStanding(1, 19));
  EXPECT_TRUE(s.DidPlayerWin());
  EXPECT_EQ(s.GetPlayerRaceResult(2), RaceResult(player(), 0, 1, 10.0f, 0));

  // Finished: a further race is ignored, and raises nothing.
  const auto settled = s.GetCurrentStandings();
  s.AdvanceCup(Race({a(), b(), c(), player()}));
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(finishes, 1);
  // After the last race the index equals the number of levels, here 3, and the ignored race does
  // not push it further.
  EXPECT_EQ(s.CurrLevelIndex(), 3);
  EXPECT_EQ(s.LevelResults().size(), 3u);
  EXPECT_EQ(s.GetCurrentStandings(), settled);
  EXPECT_TRUE(s.DidPlayerWin());

  // An index before the first race, one just past the last and one far outside all give
  // placeholders instead of failing.
  for (int outside : {-1, 3, 99}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(s.GetRaceResults(outside), placeholder);
    EXPECT_EQ(s.GetPlayerRaceResult(outside), playerPlaceholder);
  }
  // A level with no snapshot of its own falls back to the current standings.
  EXPECT_EQ(s.GetStandingsByLevel(7), settled);
}

TEST_F(CupStandingsTest, APlayerWithoutAResultGetsThePlaceholder) {
  s.AdvanceCup(Race({a(), b(), c()}));
  EXPECT_EQ(s.GetPlayerRaceResult(0), RaceResult(player(), 0, 4, 0.0f, 0));
  EXPECT_EQ(s.GetCurrentStandings().count(player()), 0u);  // only teams with a result carry on
}

// The player comes last in the final race but holds 10 + 10 + 1 = 21 points, against 3 + 6 + 6 =
// 15 for b.
TEST_F(CupStandingsTest, FirstOnPointsWinsWhateverTheLastRace) {
  cup.levels = {w.levels[0], w.levels[1], w.levels[2]};
  s.StartNewCup(&cup, player(), {a(), b(), c()});
  s.AdvanceCup(Race({player(), a(), b(), c()}));  // player 10, a 6
  s.AdvanceCup(Race({player(), b(), a(), c()}));  // player 20, b 9, a 9
  s.AdvanceCup(Race({c(), b(), a(), player()}));  // player 21, b 15, a 12, c 12
  EXPECT_EQ(s.GetCurrentStandings().at(player()), CupStanding(1, 21));
  EXPECT_TRUE(s.DidPlayerWin());
}

TEST_F(CupStandingsTest, ANewCupOrAClearStartsFromNothing) {
  s.AdvanceCup(Race({a(), b(), c(), player()}));
  s.AdvanceCup(Race({a(), b(), c(), player()}));
  ASSERT_TRUE(s.HasCupFinished());

  CupData other;
  other.levels = {w.levels[5]};
  // Starts over a finished cup without ClearAll in between, with another player and a single
  // opponent, so leftovers from the old cup would show in the checks below.
  s.StartNewCup(&other, b(), {c()});
  EXPECT_EQ(s.Cup(), &other);
  EXPECT_EQ(s.CurrLevelIndex(), 0);
  EXPECT_TRUE(s.LevelResults().empty());
  EXPECT_FALSE(s.HasCupFinished());
  EXPECT_TRUE(s.IsCupInProgress());
  EXPECT_EQ(s.OpponentTeams(), std::vector<Team*>{c()});
  const CupStandings::Standings fresh = {{c(), {1, 0}}, {b(), {2, 0}}};
  EXPECT_EQ(s.GetCurrentStandings(), fresh);
  EXPECT_EQ(s.GetStandingsByLevel(-1), fresh);  // the old snapshots are gone
  EXPECT_EQ(w.tld->SelectedLevel(), w.levels[5]);
  EXPECT_EQ(w.tld->SelectedWorld(), w.worlds[2]);

  // Unlike a new cup, this leaves no cup at all: neither in progress nor finished, with no teams
  // and no current level.
  s.ClearAll();
  EXPECT_EQ(s.Cup(), nullptr);
  EXPECT_EQ(s.PlayerTeam(), nullptr);
  EXPECT_TRUE(s.OpponentTeams().empty());
  EXPECT_TRUE(s.GetCurrentStandings().empty());
  EXPECT_FALSE(s.IsCupInProgress());
  EXPECT_FALSE(s.HasCupFinished());
  EXPECT_FALSE(s.DidPlayerWin());
  EXPECT_EQ(s.CurrLevel(), nullptr);
}

// A cup is under way with one race recorded when OnLoaded runs; its progress is dropped, including
// the starting snapshot under -1.
TEST_F(CupStandingsTest, LoadingTheAssetLeavesItIdle) {
  s.AdvanceCup(Race({player(), a(), b(), c()}));
  s.OnLoaded();
  EXPECT_FALSE(s.IsCupInProgress());
  EXPECT_FALSE(s.HasCupFinished());
  EXPECT_TRUE(s.GetCurrentStandings().empty());
  EXPECT_EQ(s.GetStandingsByLevel(-1), CupStandings::Standings{});
}

// A world is locked when none of its levels is open, which includes having no levels. Locking
// levels[0] is enough to lock the forest, so levels[1] was locked from the start; unlocking
// levels[1] opens the world although levels[0] stays locked.
TEST(WorldDataTest, AWorldIsOpenWhenAnyLevelIs) {
  test::ProgressWorld w;
  WorldData* forest = w.worlds[0];
  EXPECT_FALSE(forest->Locked());
  w.levels[0]->isLocked = true;
  EXPECT_TRUE(forest->Locked());
  w.levels[1]->isLocked = false;
  EXPECT_FALSE(forest->IsLocked());
  EXPECT_TRUE(WorldData{}.Locked());  // no levels
  EXPECT_EQ(w.levels[3]->world, w.worlds[1]);
}

}  // namespace
}  // namespace zk
