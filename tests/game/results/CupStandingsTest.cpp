#include "game/results/CupStandings.h"

#include <gtest/gtest.h>

#include "tests/game/core/ProgressFixture.h"

namespace zk {
namespace {

class CupStandingsTest : public ::testing::Test {
 protected:
  CupStandingsTest() {
    cup.levels = {w.levels[0], w.levels[1]};
    s.StartNewCup(&cup, player(), {a(), b(), c()});
  }
  Team* player() { return w.teams[0]; }
  Team* a() { return w.teams[1]; }
  Team* b() { return w.teams[2]; }
  Team* c() { return w.teams[3]; }
  std::vector<RaceResult> Race(std::vector<Team*> order) {
    std::vector<RaceResult> r;
    for (std::size_t i = 0; i < order.size(); ++i)
      r.emplace_back(order[i], 0, static_cast<int>(i) + 1, 10.0f, 0);
    return r;
  }

  test::ProgressWorld w;
  CupData cup;
  CupStandings& s = *w.standings;
};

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

TEST_F(CupStandingsTest, WinningTheLastRaceIsNotWinningTheCup) {
  s.AdvanceCup(Race({a(), b(), c(), player()}));  // a 10, player 1
  s.AdvanceCup(Race({player(), b(), a(), c()}));  // a 13, b 12, player 11
  EXPECT_TRUE(s.HasCupFinished());
  EXPECT_FALSE(s.DidPlayerWin());
  EXPECT_EQ(s.GetCurrentStandings().at(player()).Place, 3);
}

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
