/*
 * Drives the race record through its operations and checks the results, times, counters, flags and
 * events that come out. Most tests build racers at chosen track positions, report their order and
 * the race time, create a result for whoever crosses the line, and let GenerateMissingResults
 * project the others from their distance to it. EndRace then hands the results to listeners. The
 * race order must be reported before missing results are generated, because without it none are
 * made. A second fixture repeats the main path with the game's own assets and with racers built
 * from scene text.
 */
#include "game/results/RaceInfoData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/SceneFile.h"
#include "game/core/GameConfigData.h"
#include "game/race/BaseVehicleController.h"
#include "game/workshop/Team.h"
#include "tests/support/EngineFixture.h"

namespace zk {

// Lets gtest print readable results when a comparison fails. It is found through the namespace of
// RaceResult, so it has to stay in zk and outside the unnamed namespace below.
void PrintTo(const RaceResult& r, std::ostream* os) {
  *os << "{" << (r.Team ? r.Team->name() : "no team") << ", stars " << r.StarCount << ", place "
      << r.HighestPosition << ", time " << r.FastestTime << ", coins " << r.CoinsCollected << "}";
}

namespace {

using Log = std::vector<std::string>;

// Writes the name of every event the record raises, with its arguments, in raising order.
void RecordEvents(RaceInfoData& info, Log& log, const VehicleControllerV2* player = nullptr) {
  // The log's address is the listener key, which keeps these listeners apart from those a test
  // adds under its own key. The listeners hold a reference to the log, so it must outlive every
  // event raised after this call.
  const void* key = &log;
  auto plain = [&](engine::Event<>& e, std::string name) {
    // The name is captured by value because the parameter is gone by the time the event is raised.
    e.Add(key, [&log, name] { log.push_back(name); });
  };
  // Compares addresses and never reads the controller, so a test may pass pointers that have no
  // real controller behind them.
  auto who = [player](VehicleControllerV2* p) { return p == player ? "player" : "other"; };
  plain(info.OnRaceSetupBegin, "RaceSetupBegin");
  plain(info.OnTeamZoomFinish, "TeamZoomFinish");
  plain(info.OnPreviewTrack, "PreviewTrack");
  plain(info.OnCountdownStarted, "CountdownStarted");
  plain(info.OnRaceStart, "RaceStart");
  plain(info.OnPaused, "Paused");
  plain(info.OnResumed, "Resumed");
  plain(info.OnRaceEnd, "RaceEnd");
  plain(info.OnStartCleanUp, "StartCleanUp");
  plain(info.OnCoinCollected, "CoinCollected");
  plain(info.OnBananaChange, "BananaChange");
  plain(info.OnResetComplete, "ResetComplete");
  plain(info.OnDifficultySet, "DifficultySet");
  info.OnVehicleSetupFinished.Add(key, [&log, who](VehicleControllerV2* p) {
    log.push_back(std::string("VehicleSetupFinished(") + who(p) + ")");
  });
  info.OnOnboarding.Add(key, [&log, who](RaceOnboardingPhase phase, VehicleControllerV2* p) {
    log.push_back("Onboarding(" + std::to_string(static_cast<int>(phase)) + "," + who(p) + ")");
  });
  info.OnOnboardingStart.Add(key, [&log](RaceOnboardingPhase phase) {
    log.push_back("OnboardingStart(" + std::to_string(static_cast<int>(phase)) + ")");
  });
  info.OnOnboardingEnd.Add(key, [&log](RaceOnboardingPhase phase) {
    log.push_back("OnboardingEnd(" + std::to_string(static_cast<int>(phase)) + ")");
  });
  info.OnRaceEndWithResults.Add(key, [&log](std::vector<RaceResult> results, RaceResult) {
    log.push_back("RaceEndWithResults(" + std::to_string(results.size()) + ")");
  });
}

// A race record with four teams, a configuration whose not-finished speed is 10 units per
// second, and racers on real game objects.
class RaceInfoDataTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config = engine::AssetDatabase::Create<GameConfigData>("Config");
    // With 10 units per second, a racer 20 units short of the line is projected 2 seconds behind
    // the race time.
    config->notFinishedSpeed = 10;
    info = engine::AssetDatabase::Create<RaceInfoData>("Race");
    info->gameConfigData = config;
    for (const char* name : {"Player", "A", "B", "C"})
      teams.push_back(engine::AssetDatabase::Create<Team>(name));
    // Shared, because the record keeps the same list and not a copy.
    order = std::make_shared<RaceInfoData::RacerList>();
  }

  Team* P() const { return teams[0]; }
  Team* A() const { return teams[1]; }
  Team* B() const { return teams[2]; }
  Team* C() const { return teams[3]; }

  // A racer whose object stands at `x`; with `bodyX`, its body is a child placed there instead,
  // as in a built vehicle whose holder stays behind.
  BaseVehicleController* Racer(Team* team, float x, std::optional<float> bodyX = std::nullopt) {
    engine::GameObject* holder = engine::GameObject::Create(team ? team->name() : "NoTeam");
    holder->transform()->SetPosition({x, 0, 0});
    auto* racer = holder->AddComponent<BaseVehicleController>();
    racer->Team = team;
    // The racer's place on the track should then come from the child, at bodyX, while the holder
    // stays at x.
    if (bodyX) {
      engine::GameObject* body = engine::GameObject::Create("Body", holder->transform());
      auto* rb = body->AddComponent<engine::Rigidbody2D>();
      rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
      rb->SetPosition({*bodyX, 0});
    }
    // Racers join the order as they are created, so a test has to create them from first to last
    // on the track.
    order->push_back(racer);
    return racer;
  }

  engine::Transform& FinishLine(float x) {
    engine::GameObject* line = engine::GameObject::Create("Finish");
    line->transform()->SetPosition({x, 0, 0});
    return *line->transform();
  }

  // The player crosses the line at `position` (0-based) and the race ends, as the finish line
  // does it.
  void PlayerCrosses(int position, float lineX = 100) {
    // The order has to be reported first, since the missing results are made from it. The player's
    // own result comes next so that it is not projected, and EndRace goes last so that its
    // listeners receive the full list.
    info->UpdateRaceOrder(order);
    info->CreateResultForTeam(P(), true, position);
    info->GenerateMissingResults(FinishLine(lineX));
    info->EndRace();
  }

  std::vector<const Team*> ResultTeams() const {
    std::vector<const Team*> out;
    for (const RaceResult& r : info->Results()) out.push_back(r.Team);
    return out;
  }

  GameConfigData* config = nullptr;
  RaceInfoData* info = nullptr;
  std::vector<Team*> teams;
  std::shared_ptr<RaceInfoData::RacerList> order;
};

// At race time 20 with the line at 100, A's body at 80 has 20 units left and gets 20 + 2 = 22. B
// at 55 gets 20 + 4.5 and C at 40 gets 20 + 6. The coins collected appear in every team's result,
// not just the player's.
TEST_F(RaceInfoDataTest, PlayerCrossingFirstPlacesTheOthersByTrackOrderAndDistance) {
  info->StartRace();
  info->CollectCoin();
  info->CollectCoin();
  Racer(P(), 100);
  Racer(A(), 0, 80.0f);  // its body counts, not its holder
  Racer(B(), 55);
  Racer(C(), 40);
  info->UpdateRacetime(20);
  PlayerCrosses(0);

  const std::vector<RaceResult> expected = {
      {P(), 3, 1, 20.0f, 2}, {A(), 2, 2, 22.0f, 2}, {B(), 1, 3, 24.5f, 2}, {C(), 0, 4, 26.0f, 2}};
  EXPECT_EQ(info->Results(), expected);
  EXPECT_EQ(info->PlayerResult(), expected[0]);
}

TEST_F(RaceInfoDataTest, StarsAndPlaceFollowTheZeroBasedFinishPosition) {
  struct Case {
    int position, stars, place;
  };
  // Stars are 3 minus the position and stop at 0, while the place is the position plus one:
  // position 1 gives 2 stars and place 2, position 6 gives 0 stars and place 7.
  for (Case c : {Case{0, 3, 1}, Case{1, 2, 2}, Case{2, 1, 3}, Case{3, 0, 4}, Case{6, 0, 7}}) {
    // Without this the first result would stay, because a team that already has one gets no
    // second.
    info->Reset();
    info->CreateResultForTeam(P(), true, c.position);
    ASSERT_EQ(info->Results().size(), 1u);
    EXPECT_EQ(info->PlayerResult().StarCount, c.stars) << c.position;
    EXPECT_EQ(info->PlayerResult().HighestPosition, c.place) << c.position;
  }
}

// A stands 50 units past the line, so 1 - 5 would give -4 and is held at 0. B is 5 units past it
// and gets 1 - 0.5 = 0.5.
TEST_F(RaceInfoDataTest, ProjectedTimesAreNeverNegative) {
  Racer(A(), 150);  // pushed far past the line: 1 - 5 s
  Racer(P(), 120);
  Racer(B(), 105);  // just past it: 1 - 0.5 s
  info->UpdateRacetime(1);
  PlayerCrosses(1);

  // The player's result was created first, so it leads the list although A is ahead in the race
  // order.
  ASSERT_EQ(ResultTeams(), (std::vector<const Team*>{P(), A(), B()}));
  EXPECT_EQ(info->Results()[1].FastestTime, 0.0f);
  EXPECT_EQ(info->Results()[2].FastestTime, 0.5f);
}

TEST_F(RaceInfoDataTest, EveryTeamGetsOneResultAndTheFirstOneStays) {
  Racer(A(), 110);
  Racer(P(), 99);
  Racer(B(), 90);
  info->UpdateRacetime(10);
  info->CreateResultForTeam(A(), false, 0);  // A crosses
  info->UpdateRacetime(12);
  info->CreateResultForTeam(A(), false, 1);  // and touches the line again
  // The fourth argument gives a time to use instead of the current race time; here it has no
  // effect, as A already has a result.
  info->CreateResultForTeam(A(), false, 2, 3.0f);
  PlayerCrosses(1);
  info->GenerateMissingResults(FinishLine(100));  // a second time: nothing left to make

  EXPECT_EQ(ResultTeams(), (std::vector<const Team*>{A(), P(), B()}));
  EXPECT_EQ(info->Results()[0], RaceResult(A(), 3, 1, 10.0f, 0));
  // B is at index 2 of the order, so it gets place 3 and 1 star; its 10 missing units add 1 second
  // to the race time of 12.
  EXPECT_EQ(info->Results()[2], RaceResult(B(), 1, 3, 13.0f, 0));
}

TEST_F(RaceInfoDataTest, RacersThatCannotBePlacedGetNoResultAndTheRestKeepTheirIndex) {
  info->GenerateMissingResults(FinishLine(100));  // no race order reported yet
  EXPECT_TRUE(info->Results().empty());

  BaseVehicleController* gone = Racer(A(), 90);
  Racer(nullptr, 80);  // a racer whose team was never set
  Racer(B(), 70);
  engine::Destroy(gone->gameObject());
  // Lets a frame pass so that the destroyed object is gone while its entry is still in the order.
  Frames(1);
  info->CreateResultForTeam(nullptr, false, 0);  // nothing to match it to
  EXPECT_TRUE(info->Results().empty());

  info->UpdateRacetime(5);
  info->UpdateRaceOrder(order);
  info->GenerateMissingResults(FinishLine(100));
  // The destroyed racer and the one without a team keep their slots, so B at index 2 is still
  // placed third with 1 star. Its time is 5 + 30 / 10 = 8.
  EXPECT_EQ(info->Results(), (std::vector<RaceResult>{{B(), 1, 3, 8.0f, 0}}));
}

// The distance cannot be turned into seconds when the speed is zero, negative or not a number, or
// when there is no configuration. B then gets the plain race time of 7.5, although it is 60 units
// short of the line.
TEST_F(RaceInfoDataTest, WithoutAUsableSpeedProjectedRacersTakeTheRaceTime) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float speed : {0.0f, -10.0f, nan}) {
    for (bool withConfig : {true, false}) {
      info->Reset();
      // Each pass adds its own racer, so the one from the previous pass has to leave the list
      // first.
      order->clear();
      config->notFinishedSpeed = speed;
      info->gameConfigData = withConfig ? config : nullptr;
      Racer(B(), 40);
      info->UpdateRacetime(7.5f);
      info->UpdateRaceOrder(order);
      info->GenerateMissingResults(FinishLine(100));
      ASSERT_EQ(info->Results().size(), 1u);
      EXPECT_EQ(info->Results()[0].FastestTime, 7.5f) << speed << " " << withConfig;
    }
  }
}

TEST(RaceInfoDataRoundingTest, FourDecimalsWithHalvesToEven) {
  const double inf = std::numeric_limits<double>::infinity();
  // Times are scaled by 10000 and rounded to a whole number, a half going to the even neighbour.
  // 1.23445 scales to 12344.5 and becomes 12344, where rounding halves up would give 12345. Values
  // that are not finite become 0.
  const std::pair<double, double> cases[] = {
      {12.34565, 12.3456},  // just below the half as a double
      {12.34575, 12.3458},  // scales to exactly .5: to the even neighbour
      {12.34555, 12.3456},  // scales to exactly .5: up to even
      {1.23445, 1.2344},    // scales to exactly .5: down to even
      {0.00025, 0.0002},   {12.345678, 12.3457}, {-1.23456, -1.2346},
      {42.0, 42.0},        {std::nan(""), 0.0},  {inf, 0.0},
  };
  for (auto [time, rounded] : cases)
    EXPECT_DOUBLE_EQ(RaceInfoData::RoundTime(time), rounded) << time;
}

TEST_F(RaceInfoDataTest, ResultTimesAreStoredRounded) {
  info->CreateResultForTeam(A(), false, 0, 12.345678f);
  // Scales to 599999.6, which rounds to 600000 and carries over into a full minute.
  info->CreateResultForTeam(B(), false, 1, 59.99996f);
  EXPECT_EQ(info->Results()[0].FastestTime, 12.3457f);
  EXPECT_EQ(info->Results()[1].FastestTime, 60.0f);
}

// The listener on OnRaceEnd must already see the race as ended and the banana skin gone, and the
// results event must follow it. A crossed first at time 10, so its result stays ahead of the
// player's, and the projected C and B come after both.
TEST_F(RaceInfoDataTest, EndRaceEndsFirstThenHandsOverTheResultsInCreationOrder) {
  info->StartRace();
  info->CollectBananas();
  Racer(A(), 120);
  Racer(P(), 100);
  Racer(C(), 90);
  Racer(B(), 80);
  info->UpdateRacetime(10);
  info->CreateResultForTeam(A(), false, 0);  // crossed before the player

  Log log;
  // Attached after the setup calls, so the log holds just what the end of the race raises.
  RecordEvents(*info, log);
  std::vector<RaceResult> handed;
  RaceResult handedPlayer;
  // Listeners run in the order they were added, so this line lands in the log after "RaceEnd".
  info->OnRaceEnd.Add(this, [this, &log] {
    log.push_back(std::string("inProgress=") + (info->IsRaceInProgress() ? "1" : "0") +
                  " ended=" + (info->RaceHasEnded() ? "1" : "0") +
                  " skins=" + std::to_string(info->BananaSkins()));
  });
  info->OnRaceEndWithResults.Add(this, [&](std::vector<RaceResult> r, RaceResult p) {
    handed = std::move(r);
    handedPlayer = p;
  });
  info->UpdateRacetime(15);
  PlayerCrosses(1);

  // No banana change is announced when the race takes the skin away.
  EXPECT_EQ(log, (Log{"RaceEnd", "inProgress=0 ended=1 skins=0", "RaceEndWithResults(4)"}));
  EXPECT_EQ(handed, info->Results());
  EXPECT_EQ(ResultTeams(), (std::vector<const Team*>{A(), P(), C(), B()}));
  EXPECT_EQ(handedPlayer, RaceResult(P(), 2, 2, 15.0f, 0));
}

TEST_F(RaceInfoDataTest, BananaSkinsAreHeldOneAtATime) {
  Log log;
  RecordEvents(*info, log);
  info->CollectBananas();
  info->CollectBananas();
  EXPECT_EQ(info->BananaSkins(), 1);
  info->BananaRangeChange();
  EXPECT_EQ(info->BananaSkins(), 1);
  info->UIPressed();
  info->UseBanana();
  EXPECT_EQ(info->BananaSkins(), 0);
  EXPECT_FALSE(info->IsUIDown());
  info->UseBanana();  // nothing in hand: no debt
  EXPECT_EQ(info->BananaSkins(), 0);
  info->CollectBananas();
  EXPECT_EQ(info->BananaSkins(), 1);
  // Six calls, six events: two collects, the range change, two uses and the last collect. The
  // event is raised even when the count does not change, as with the second collect and the use
  // with nothing in hand.
  EXPECT_EQ(log, Log(6, "BananaChange"));
}

// The milestone needs more than 30 seconds, so exactly 30 does not count and 30.01 does. Once set,
// it survives the end of the race, a new setup, a new start and a reset.
TEST_F(RaceInfoDataTest, TheThirtySecondMilestoneIsMarkedOncePerRunAcrossRaces) {
  info->StartRace();
  info->UpdateRacetime(30);
  EXPECT_FALSE(info->IsMilestoneComplete());
  EXPECT_EQ(info->RaceTime(), 30.0f);
  info->UpdateRacetime(30.01f);
  EXPECT_TRUE(info->IsMilestoneComplete());
  EXPECT_EQ(info->RaceTime(), 30.01f);

  info->EndRace();
  info->BeginRaceSetup();
  info->StartRace();
  info->Reset();
  EXPECT_TRUE(info->IsMilestoneComplete());
  // The race time is set to the given value, not added to, so it can go down again.
  info->UpdateRacetime(5);
  EXPECT_EQ(info->RaceTime(), 5.0f);
  EXPECT_TRUE(info->IsMilestoneComplete());
}

TEST_F(RaceInfoDataTest, PauseStopsGameTimeUntilResume) {
  info->StartRace();
  std::vector<float> scaleWhenRaised;
  auto capture = [&] { scaleWhenRaised.push_back(engine::Time::timeScale()); };
  info->OnPaused.Add(this, capture);
  info->OnResumed.Add(this, capture);

  // Pressed before both the pause and the resume, to show that each of them clears the flag.
  info->UIPressed();
  info->Pause();
  EXPECT_TRUE(info->IsPaused());
  EXPECT_FALSE(info->IsUIDown());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const float before = engine::Time::time();
  Frames(5);
  // Frames still run while paused, but at time scale 0 they add nothing to the game time.
  EXPECT_EQ(engine::Time::time(), before);

  info->UIPressed();
  info->Resume();
  EXPECT_FALSE(info->IsPaused());
  EXPECT_FALSE(info->IsUIDown());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(5);
  EXPECT_GT(engine::Time::time(), before);
  // Listeners hear of it before the clock changes.
  EXPECT_EQ(scaleWhenRaised, (std::vector<float>{1.0f, 0.0f}));

  info->Pause();
  info->StartRace();  // a restart from the pause menu runs again
  EXPECT_FALSE(info->IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RaceInfoDataTest, OperationsRaiseTheirEventsInOrder) {
  char playerObject = 0;  // stands in for the player's controller: only its address is compared
  auto* player = reinterpret_cast<VehicleControllerV2*>(&playerObject);
  // The address just past the single char, so it differs from the player's while needing no second
  // object.
  auto* other = reinterpret_cast<VehicleControllerV2*>(&playerObject + 1);
  struct Case {
    const char* name;
    std::function<void()> op;
    Log events;
  };
  // The rows share one record and run in this order. StartRace performs a reset, so CollectCoin
  // has to come after it for the coin to be counted at the end, and UIPressed comes after it too.
  // A row with two events shows an operation that sets off another: TeamZoomFinished, for one,
  // also starts the countdown. Phases are logged as their numeric values.
  const Case cases[] = {
      {"SetDifficulty",
       [&] { info->SetDifficulty(Difficulty::Hard); },
       {"DifficultySet", "RaceSetupBegin"}},
      {"StartTrackPreview", [&] { info->StartTrackPreview(); }, {"PreviewTrack"}},
      {"StartCountdown", [&] { info->StartCountdown(); }, {"CountdownStarted"}},
      {"TeamZoomFinished",
       [&] { info->TeamZoomFinished(); },
       {"TeamZoomFinish", "CountdownStarted"}},
      {"VehicleSetupFinished",
       [&] { info->VehicleSetupFinished(player); },
       {"VehicleSetupFinished(player)"}},
      {"BeginRaceSetup", [&] { info->BeginRaceSetup(); }, {"ResetComplete"}},
      {"StartRace", [&] { info->StartRace(); }, {"ResetComplete", "RaceStart"}},
      {"CollectCoin", [&] { info->CollectCoin(); }, {"CoinCollected"}},
      {"UIPressed", [&] { info->UIPressed(); }, {}},
      {"OnboardingStart",
       [&] { info->OnboardingStart(RaceOnboardingPhase::Flip); },
       {"OnboardingStart(2)"}},
      {"OnboardingHit",
       [&] { info->OnboardingHit(RaceOnboardingPhase::Jump, player); },
       {"Onboarding(1,player)"}},
      {"OnboardingHit other",
       [&] { info->OnboardingHit(RaceOnboardingPhase::Jump, other); },
       {"Onboarding(1,other)"}},
      {"OnboardingEnd",
       [&] { info->OnboardingEnd(RaceOnboardingPhase::Projectile); },
       {"OnboardingEnd(3)"}},
      {"StartCleanUp", [&] { info->StartCleanUp(); }, {"StartCleanUp"}},
  };
  Log log;
  RecordEvents(*info, log, player);
  for (const Case& c : cases) {
    // Keeps just the events of the current row, whatever the earlier rows raised.
    log.clear();
    c.op();
    EXPECT_EQ(log, c.events) << c.name;
  }
  EXPECT_EQ(info->DifficultyLevel(), Difficulty::Hard);
  EXPECT_EQ(info->CoinsCollected(), 1);
  EXPECT_TRUE(info->IsUIDown());
}

TEST_F(RaceInfoDataTest, ResetClearsTheRaceButKeepsWhatTheLastRaceLeftToRead) {
  Racer(P(), 10);
  info->SetDifficulty(Difficulty::Medium);
  info->StartRace();
  info->CollectCoin();
  info->CollectBananas();
  info->UpdateRacetime(12.5f);
  info->totalCoins = 7;
  info->UpdateRaceOrder(order);
  info->CreateResultForTeam(P(), true, 0);
  info->UIPressed();
  info->Pause();
  const RaceResult lastPlayerResult = info->PlayerResult();
  // Coins count themselves in again on every reset.
  int coinA = 0, coinB = 0;
  // The listeners are added after StartRace, whose own reset would otherwise have raised the count
  // already. The two local variables serve only as distinct keys.
  info->OnResetComplete.Add(&coinA, [this] { ++info->totalCoins; });
  info->OnResetComplete.Add(&coinB, [this] { ++info->totalCoins; });

  info->Reset();
  EXPECT_TRUE(info->Results().empty());
  EXPECT_FALSE(info->IsUIDown());
  EXPECT_FALSE(info->IsRaceInProgress());
  EXPECT_EQ(info->CoinsCollected(), 0);
  EXPECT_EQ(info->BananaSkins(), 0);
  EXPECT_EQ(info->RaceTime(), 0.0f);
  // Shows that the total is zeroed before the event is raised: 7 goes to 0 and the two listeners
  // bring it to 2. Zeroing afterwards would leave 0, and not zeroing at all would give 9.
  EXPECT_EQ(info->totalCoins, 2);
  // The player's last result, the race order and the difficulty stay readable after the result
  // list has been emptied.
  EXPECT_EQ(info->PlayerResult(), lastPlayerResult);
  EXPECT_EQ(info->RaceOrder().get(), order.get());
  EXPECT_EQ(info->DifficultyLevel(), Difficulty::Medium);
  EXPECT_TRUE(info->IsPaused());  // only a race start or a resume unpauses

  info->EndRace();
  EXPECT_TRUE(info->RaceHasEnded());
  info->BeginRaceSetup();
  EXPECT_FALSE(info->RaceHasEnded());
  // The new setup reset the total and let both listeners count again, so it is 2 and not 4.
  EXPECT_EQ(info->totalCoins, 2);
  info->EndRace();
  // Starting a race clears the ended flag by itself, without a BeginRaceSetup in between.
  info->StartRace();
  EXPECT_FALSE(info->RaceHasEnded());
  EXPECT_TRUE(info->IsRaceInProgress());

  // Loading the asset is a reset too.
  info->CollectCoin();
  info->OnLoaded();
  EXPECT_EQ(info->CoinsCollected(), 0);
  EXPECT_FALSE(info->IsRaceInProgress());
}

TEST_F(RaceInfoDataTest, TheRaceOrderIsTheControllersOwnList) {
  info->UpdateRaceOrder(order);
  // Added after the list was reported, yet visible through the record, because both hold the same
  // list.
  Racer(A(), 10);  // the controller changes its list later
  EXPECT_EQ(info->RaceOrder().get(), order.get());
  ASSERT_EQ(info->RaceOrder()->size(), 1u);

  BaseVehicleController* racer = (*order)[0];
  racer->SetCurrentPosition(2, 4, 1);
  EXPECT_EQ(racer->CurrRacePostition, 2);
  engine::Destroy(racer->gameObject());
  Frames(1);
  // Drops the fixture's share of the list, leaving the record to keep it alive. The entry of the
  // destroyed racer stays in the list and compares equal to null, so code that walks the order has
  // to check each entry.
  order.reset();  // the race scene is gone; the record still reads safely
  ASSERT_NE(info->RaceOrder(), nullptr);
  EXPECT_TRUE((*info->RaceOrder())[0] == nullptr);
}

class RaceInfoDataAssetTest : public testing_support::EngineTest {
 protected:
  // The constructor runs before SetUp, so the path to the game's assets is in place by then.
  RaceInfoDataAssetTest() { assetsDir = ZK_ASSETS_DIR; }
};

TEST_F(RaceInfoDataAssetTest, TheGamesRecordStartsFreshAndProjectsWithTheGamesSpeed) {
  auto* info = engine::AssetDatabase::Get<RaceInfoData>("RaceInfoData");
  auto* config = engine::AssetDatabase::Get<GameConfigData>("GameConfigData");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(info->gameConfigData, config);
  EXPECT_FALSE(info->IsRaceInProgress());
  EXPECT_FALSE(info->IsMilestoneComplete());
  EXPECT_TRUE(info->Results().empty());
  // The expected times below divide by this speed, and a speed of zero or less would make the
  // record use the plain race time instead.
  ASSERT_GT(config->NotFinishedSpeed(), 0.0f);

  auto order = std::make_shared<RaceInfoData::RacerList>();
  // Racers stand at 200, 130 and 60 with the line at 200, so the second and third have 70 and 140
  // units left.
  float x = 200;
  for (const char* name : {"Bears", "Foxes", "Frogs"}) {
    Team* team = engine::AssetDatabase::Get<Team>(name);
    ASSERT_NE(team, nullptr) << name;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({x, 0, 0});
    go->AddComponent<BaseVehicleController>()->Team = team;
    order->push_back(go->GetComponent<BaseVehicleController>());
    x -= 70;
  }
  engine::GameObject* line = engine::GameObject::Create("Finish");
  line->transform()->SetPosition({200, 0, 0});

  info->StartRace();
  // Above 30 seconds, so that the milestone, still unset when the asset was loaded, is reached
  // here.
  info->UpdateRacetime(40);
  info->UpdateRaceOrder(order);
  info->CreateResultForTeam((*order)[0]->Team, true, 0);
  info->GenerateMissingResults(*line->transform());
  info->EndRace();

  ASSERT_EQ(info->Results().size(), 3u);
  const double speed = config->NotFinishedSpeed();
  // The expected value goes through the same rounding as the stored one, so the check holds for
  // whatever positive speed the configuration has.
  EXPECT_FLOAT_EQ(info->Results()[1].FastestTime,
                  static_cast<float>(RaceInfoData::RoundTime(40 + 70 / speed)));
  EXPECT_FLOAT_EQ(info->Results()[2].FastestTime,
                  static_cast<float>(RaceInfoData::RoundTime(40 + 140 / speed)));
  EXPECT_TRUE(info->IsMilestoneComplete());
}

TEST_F(RaceInfoDataAssetTest, RacersComeFromSceneDataWithTheirTeamAndBody) {
  engine::Scene* scene = engine::SceneManager::CreateScene("race");
  // One racer has a known team and a child with a body, the other a team name that matches nothing
  // and no body. The body's position is relative to its parent, so it ends up at 3 + 40 = 43.
  const auto problems = engine::BuildSceneFromText(*scene, R"({"objects": [
    {"name": "Opponent", "transform": {"position": [3, 0, 0]}, "components": [
      {"type": "BaseVehicleController", "Team": "Foxes", "CurrRacePostition": 2}],
     "children": [
       {"name": "Body", "transform": {"position": [40, 1, 0]}, "components": [
         {"type": "Rigidbody2D", "bodyType": "Kinematic"}]}]},
    {"name": "Bare", "transform": {"position": [-7, 0, 0]}, "components": [
      {"type": "BaseVehicleController", "Team": "NoSuchTeam"}]}]})",
                                                   "race.json");
  EXPECT_EQ(problems.size(), 1u);  // the unknown team, reported; the racer is still built
  auto* opponent = engine::GameObject::Find("Opponent")->GetComponent<BaseVehicleController>();
  auto* bare = engine::GameObject::Find("Bare")->GetComponent<BaseVehicleController>();
  ASSERT_NE(opponent, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(opponent->Team, engine::AssetDatabase::Get<Team>("Foxes"));
  EXPECT_EQ(opponent->CurrRacePostition, 2);
  EXPECT_FLOAT_EQ(opponent->TrackX(), 43.0f);  // the body, which sits ahead of its holder
  // A team that cannot be found leaves the field null, and such a racer gets no result when
  // missing ones are generated.
  EXPECT_EQ(bare->Team, nullptr);
  EXPECT_FLOAT_EQ(bare->TrackX(), -7.0f);  // no body: where the object stands
}

}  // namespace
}  // namespace zk
