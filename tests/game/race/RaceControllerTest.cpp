/*
 * Checks how a race is built, counted down, ordered, finished and cleaned up, with its components
 * assembled in code. Control mostly goes through raceInfo: a test calls SetDifficulty, StartRace
 * or StartCleanUp on it, the components react, and the test reads the outcome from the controller
 * or from the record's results. The order of calls matters: level and mode are chosen on tld
 * before Scene() runs its frame, the difficulty is set after it, and there are no racers to look
 * at until then. Tests that place cars by hand first let 2.5 s pass, so that the dropped cars have
 * settled.
 */
#include "game/race/RaceController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/GameConfigData.h"
#include "game/core/PlayerData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/race/OpponentsController.h"
#include "game/race/RaceEnd.h"
#include "game/race/RaceLights.h"
#include "game/race/RaceStart.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/NormalLevelData.h"
#include "game/scenes/SceneController.h"
#include "game/workshop/RaceTeamDataLookup.h"
#include "tests/game/race/DrivingFixture.h"

namespace {

using zk::Difficulty;

// The race scene's components over the game's own data, built in code; fixed 0.02 s frames.
class RaceFlowTest : public driving_test::DrivingTest {
 protected:
  // Sets the defaults: a single race on Desert1 with the Buggy. A test that wants another level or
  // mode must change tld before it calls Scene(), since the level is built there.
  void SetUp() override {
    driving_test::DrivingTest::SetUp();
    tld = Item<zk::TransitoryLevelData>("TransitoryLevelData");
    playerData = Item<zk::PlayerData>("PlayerData");
    ASSERT_NE(tld, nullptr);
    tld->SetSelectedGameMode(zk::GameMode::SingleRace);
    tld->SetSelectedLevel(Item<zk::NormalLevelData>("Desert1"));
    player = Data("Buggy");
    tld->SetSelectedVehicle(player.get());
    for (const char* body : {"Truck", "Bus", "Tractor"}) {
      designs.push_back(Data(body));
    }
  }
  // Handlers are registered with the fixture's address as their key, so one Remove per event is
  // enough whichever test added it. They capture locals of the test body, which are gone by now,
  // so a later event must not reach them.
  void TearDown() override {
    // The race record outlives the test's handlers.
    raceInfo->OnVehicleSetupFinished.Remove(this);
    raceInfo->OnRaceStart.Remove(this);
    raceInfo->OnPreviewTrack.Remove(this);
    raceInfo->OnBananaChange.Remove(this);
    raceInfo->OnRaceEndWithResults.Remove(this);
    driving_test::DrivingTest::TearDown();
  }

  // The scene: controller, start and lights; the first frame builds the level.
  void Scene() {
    auto* go = engine::GameObject::Create("Race");
    race = go->AddComponent<zk::RaceController>();
    raceRef = race;
    // The references are filled in between AddComponent and the first frame, because that frame
    // already builds the level from them.
    race->tld = tld;
    race->raceInfo = raceInfo;
    race->playerData = playerData;
    race->raceTeamLookup = Item<zk::RaceTeamDataLookup>("RaceTeamDataLookup");
    for (auto& d : designs) race->opponents.push_back(d.get());
    race->vehicleContainer = engine::GameObject::Create("Vehicles");
    start = go->AddComponent<zk::RaceStart>();
    start->raceInfo = raceInfo;
    lights = go->AddComponent<zk::RaceLights>();
    lights->raceInfo = raceInfo;
    Frames(1);
  }

  // Adding 0.5 rounds to the nearest frame instead of cutting off: 5.9 s is 295 frames, even if
  // the float division lands just under 295.
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

  // Gives the opponents in the race order of this moment; a later sort does not rearrange the
  // returned vector, so opp[i] stays the same car throughout a test. The order must exist, so call
  // it after SetDifficulty. The player and destroyed racers fail the cast and are left out.
  std::vector<zk::OpponentsController*> Opponents() const {
    std::vector<zk::OpponentsController*> out;
    for (auto& r : *race->RaceOrder())
      if (auto* o = dynamic_cast<zk::OpponentsController*>(r.get())) out.push_back(o);
    return out;
  }

  // Moves the body only. Tests then sort the race order or run frames before they check anything
  // that depends on the new place.
  static void PlaceAt(zk::BaseVehicleController* racer, glm::vec2 p) {
    racer->vRB()->SetPosition(p);
  }

  zk::TransitoryLevelData* tld = nullptr;
  zk::PlayerData* playerData = nullptr;
  // The fixture owns the vehicle data, and tld and the controller are handed raw pointers to it.
  // As members, these are freed after TearDown has run, so they outlive the scene that uses them.
  std::unique_ptr<zk::VehicleData> player;
  std::vector<std::unique_ptr<zk::VehicleData>> designs;
  // A plain pointer that is not cleared when the component is destroyed; where the scene may have
  // gone, test raceRef before using it.
  zk::RaceController* race = nullptr;
  engine::Ref<zk::RaceController> raceRef;  // reads null once a scene change took the race away
  zk::RaceStart* start = nullptr;
  zk::RaceLights* lights = nullptr;
};

TEST_F(RaceFlowTest, BuildsTheLevelThenTheRacersOnceADifficultyIsSet) {
  Scene();
  ASSERT_NE(race->Level(), nullptr);
  engine::Transform* line = race->Level()->transform()->Find("RaceEnd");
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->gameObject()->GetComponent<zk::RaceEnd>(), nullptr);
  EXPECT_EQ(race->RaceOrder(), nullptr);

  zk::VehicleControllerV2* announced = nullptr;
  // Subscribed before the difficulty is set, because the racers are built and announced inside
  // that call: no frame runs before the checks below.
  raceInfo->OnVehicleSetupFinished.Add(this, [&](zk::VehicleControllerV2* p) { announced = p; });
  raceInfo->SetDifficulty(Difficulty::Medium);
  ASSERT_NE(race->RaceOrder(), nullptr);
  const auto& order = *race->RaceOrder();
  ASSERT_EQ(order.size(), 3u);  // two opponents on Medium, then the player
  EXPECT_EQ(order.back().get(), race->PlayerVehicle());
  EXPECT_EQ(announced, race->PlayerVehicle());
  EXPECT_EQ(race->PlayerVehicle()->gameObject()->name(), "PlayerVehicle");
  EXPECT_FLOAT_EQ(race->PlayerVehicle()->transform()->position().x, 0.0f);
  auto opponents = Opponents();
  ASSERT_EQ(opponents.size(), 2u);
  // The grid starts with the player at x 0, and the opponents follow in steps of ten: 10 for the
  // first, 20 for the second.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(opponents[i]->transform()->position().x, 10.0f * i + 10.0f);
    EXPECT_EQ(opponents[i]->GetDifficulty(), Difficulty::Medium);
    ASSERT_NE(opponents[i]->Team, nullptr);
    EXPECT_NE(opponents[i]->Team, race->PlayerVehicle()->Team) << "opponents race other teams";
    EXPECT_EQ(race->CarFor(opponents[i]), opponents[i]->gameObject());
  }
  EXPECT_NE(opponents[0]->Team, opponents[1]->Team);
  EXPECT_EQ(race->ProgressBodies().size(), 3u);

  // A second difficulty (a replay of the picker) builds nothing more.
  raceInfo->SetDifficulty(Difficulty::Hard);
  EXPECT_EQ(race->RaceOrder()->size(), 3u);
}

TEST_F(RaceFlowTest, RacersDropSettleAndFreezeUntilTheStart) {
  Scene();
  raceInfo->SetDifficulty(Difficulty::Hard);
  ASSERT_EQ(race->RaceOrder()->size(), 4u);
  // The two looks at the bodies lie on either side of the freeze: at 1 s they are still falling or
  // settling, at 3 s the last one has been frozen for 0.8 s.
  Seconds(1.0f);
  for (auto& r : *race->RaceOrder()) EXPECT_TRUE(r->vRB()->simulated());
  Seconds(2.0f);  // the last opponent switched on at 0.2 s and froze at 2.2 s
  for (auto& r : *race->RaceOrder()) {
    EXPECT_FALSE(r->vRB()->simulated());
    EXPECT_LT(r->vRB()->position().y, 9.0f) << "dropped onto the track before freezing";
  }
  raceInfo->StartRace();
  Frames(2);
  for (auto& r : *race->RaceOrder()) EXPECT_TRUE(r->vRB()->simulated());
}

TEST_F(RaceFlowTest, OnAVolcanicLevelEveryBodyDragsAndThePlayerGoesFaster) {
  // The level must be selected before Scene(), or the first frame would build Desert1 from SetUp.
  auto* lava = engine::AssetDatabase::Create<zk::NormalLevelData>("Volcanic1");
  lava->assetTemplate = "LevelVolcanic1";
  tld->SetSelectedLevel(lava);
  Scene();
  raceInfo->SetDifficulty(Difficulty::Easy);
  for (auto& r : *race->RaceOrder()) EXPECT_FLOAT_EQ(r->vRB()->drag(), 0.15f);
  EXPECT_FLOAT_EQ(race->PlayerVehicle()->maxSpeed, 100.0f);
}

TEST_F(RaceFlowTest, ACupRacesTheCupsOpponentsInTheirOrderAtHard) {
  auto* standings = Item<zk::CupStandings>("CupStandings");
  ASSERT_NE(standings, nullptr);
  std::vector<zk::Team*> rivals{Item<zk::Team>("Owls"), Item<zk::Team>("Bears"),
                                Item<zk::Team>("Frogs")};
  standings->StartNewCup(Item<zk::CupData>("SunnyCup"), Item<zk::Team>("Foxes"), rivals);
  tld->SetSelectedGameMode(zk::GameMode::Cup);
  tld->SetCupStandings(standings);
  Scene();
  // The cup's picker always sets Hard; the drivers follow the difficulty, not the mode.
  raceInfo->SetDifficulty(Difficulty::Hard);
  // The number of drivers comes from the game's configuration, and the player makes it n + 1. The
  // loop below indexes rivals with it, so the list of three must be at least that long.
  const int n = playerData->GameConfigData()->GetDriversForDifficulty(Difficulty::Hard);
  ASSERT_EQ(race->RaceOrder()->size(), static_cast<std::size_t>(n + 1));
  auto opp = Opponents();
  for (int i = 0; i < n; ++i) EXPECT_EQ(opp[i]->Team, rivals[i]) << i;
}

// Both cases must leave the controller without a level, and setting a difficulty must then build
// no racers. The wait at the end of a case is capped at 300 frames, 6 s of game time, so a scene
// change that never ends cannot hang the test.
TEST_F(RaceFlowTest, WithoutAPlayableLevelNoRaceIsBuilt) {
  struct Case {
    const char* what;
    const char* templateName;  // nullptr: no level selected
  };
  for (const Case& c : {Case{"no level", nullptr}, Case{"missing track", "NoSuchTrack"}}) {
    SCOPED_TRACE(c.what);
    if (c.templateName == nullptr) {
      tld->SetSelectedLevel(nullptr);
    } else {
      auto* broken = engine::AssetDatabase::Create<zk::NormalLevelData>("Broken");
      broken->assetTemplate = c.templateName;
      tld->SetSelectedLevel(broken);
    }
    Scene();
    // The trip to the level selection may already have unloaded the race's scene.
    if (raceRef) {
      EXPECT_EQ(race->Level(), nullptr);
      raceInfo->SetDifficulty(Difficulty::Easy);
      EXPECT_EQ(race->RaceOrder(), nullptr);
      engine::Destroy(race->gameObject());
    }
    Frames(1);
    // Let that trip end before the next case builds its race.
    for (int i = 0;
         i < 300 && zk::SceneController::exists() && zk::SceneController::Instance()->IsLoading();
         ++i)
      Frames(1);
  }
}

TEST_F(RaceFlowTest, CountdownStartsTheRaceSixSecondsAfterTheTeamZoom) {
  Scene();
  raceInfo->SetDifficulty(Difficulty::Easy);
  start->StartRace();
  Seconds(3.0f);
  int starts = 0;
  // Counting begins here, after start->StartRace(), so the count covers what the countdown itself
  // brings about.
  raceInfo->OnRaceStart.Add(this, [&] { ++starts; });
  raceInfo->TeamZoomFinished();
  EXPECT_TRUE(lights->IsCountingDown());
  Seconds(5.9f);
  EXPECT_FALSE(raceInfo->IsRaceInProgress());
  // This second request comes 5.9 s into the countdown. Had it restarted the six seconds, the race
  // would not be under way at 6.1 s, where the next check looks.
  raceInfo->StartCountdown();  // the track preview ending too: still one countdown
  Seconds(0.2f);
  EXPECT_TRUE(raceInfo->IsRaceInProgress());
  EXPECT_EQ(starts, 1);
  // A second countdown running beside the first would fire at about 11.9 s; this wait reaches 13.1
  // s, so it would show up as a second start.
  Seconds(7.0f);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(race->PlayerVehicle()->IsEngineOn());
}

TEST_F(RaceFlowTest, TheStartIsRecordedAsAPlayOfTheLevel) {
  Scene();
  raceInfo->SetDifficulty(Difficulty::Easy);
  // The count is compared with its earlier value rather than with 1, as the player's data may
  // already hold plays of this level. GetOrAdd also serves a level that has no entry yet.
  const int before = playerData->Stats.levelStats.GetOrAdd("Desert1").numPlays;
  raceInfo->StartRace();
  EXPECT_EQ(playerData->Stats.levelStats.GetOrAdd("Desert1").numPlays, before + 1);
}

TEST_F(RaceFlowTest, TheRaceRecordOutlivesTheSceneWithoutCallingIntoIt) {
  Scene();
  engine::Destroy(race->gameObject());
  Frames(1);
  errors.clear();  // this fixture runs without the track art
  // A later race's events must not reach the destroyed components.
  raceInfo->SetDifficulty(Difficulty::Hard);
  raceInfo->TeamZoomFinished();
  raceInfo->StartRace();
  raceInfo->StartCleanUp();
  // Longer than the six-second countdown, so that a countdown wrongly left running would have time
  // to reach the destroyed components.
  Seconds(7.0f);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(RaceFlowTest, TrackPreviewOnlyWhenTheSceneAsksForIt) {
  Scene();
  int previews = 0;
  raceInfo->OnPreviewTrack.Add(this, [&] { ++previews; });
  raceInfo->SetDifficulty(Difficulty::Easy);
  // Setting the difficulty alone raises no preview; it takes the flag and the call to
  // StartPreviewRace. The end of the preview is then a second way into the countdown, beside the
  // team zoom.
  EXPECT_EQ(previews, 0);
  start->showTrackPreview = true;
  start->StartPreviewRace();
  EXPECT_EQ(previews, 1);
  start->TrackPreviewFinished();
  EXPECT_TRUE(lights->IsCountingDown());
}

TEST_F(RaceFlowTest, OrdersRacersByXAndReportsEveryPosition) {
  Scene();
  raceInfo->SetDifficulty(Difficulty::Hard);
  Seconds(2.5f);
  auto opp = Opponents();
  ASSERT_EQ(opp.size(), 3u);
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  // Sorted by falling x this gives 50, 30, 20, -20: opp[0], opp[2], the player, opp[1].
  // CurrRacePostition counts from 0, so the leader has 0.
  PlaceAt(opp[0], {50, 5});
  PlaceAt(opp[1], {-20, 5});
  PlaceAt(me, {20, 5});
  PlaceAt(opp[2], {30, 5});
  race->SortRaceOrder();
  const auto& order = *race->RaceOrder();
  std::vector<zk::BaseVehicleController*> expected{opp[0], opp[2], me, opp[1]};
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(order[k].get(), expected[k]) << k;
    EXPECT_EQ(expected[k]->CurrRacePostition, static_cast<int>(k));
  }
  // Asked of the car in last place, yet the answer is the player's index, 2, and not its own, 3.
  EXPECT_EQ(opp[1]->PlayerPosition(), 2);
  EXPECT_EQ(opp[1]->TotalRacers(), 4);
  EXPECT_EQ(raceInfo->RaceOrder(), race->RaceOrder());
}

TEST_F(RaceFlowTest, CrosshairMarksTheNearestOpponentOnlyWhileHoldingABanana) {
  Scene();
  int rangeChanges = 0;
  raceInfo->OnBananaChange.Add(this, [&] { ++rangeChanges; });
  raceInfo->SetDifficulty(Difficulty::Hard);
  Seconds(2.5f);
  auto opp = Opponents();
  // Distances from the player are 40, 3 and 6. The nearest counts in both directions: opp[1], 3
  // behind, wins over opp[2], 6 ahead.
  PlaceAt(race->PlayerVehicle(), {20, 5});
  PlaceAt(opp[0], {60, 5});  // ahead, far
  PlaceAt(opp[1], {17, 5});  // behind, nearest
  PlaceAt(opp[2], {26, 5});
  race->SortRaceOrder();
  EXPECT_TRUE(race->NearestIsInRange());
  EXPECT_TRUE(race->CarsWithXHair().empty()) << "no banana skin held";
  // Frames before this sort may have raised the event too, so only a lower bound is checked, and
  // the later check compares with this count.
  const int changesAtFirstSort = rangeChanges;
  EXPECT_GE(changesAtFirstSort, 1);

  raceInfo->CollectBananas();
  race->SortRaceOrder();
  ASSERT_EQ(race->CarsWithXHair().size(), 1u);
  EXPECT_EQ(race->CarsWithXHair()[0].get(), opp[1]);
  race->SortRaceOrder();
  EXPECT_EQ(rangeChanges, changesAtFirstSort + 1) << "only the collection; range unchanged";
}

TEST_F(RaceFlowTest, RacersWithoutABodySortAsEqualAndNeverBreakTheOrder) {
  Scene();
  raceInfo->SetDifficulty(Difficulty::Hard);
  Seconds(2.5f);
  auto opp = Opponents();
  // False both ways round means that neither racer comes before the other, so a missing one is
  // never dereferenced for its position.
  EXPECT_FALSE(zk::RaceController::SortPositions(nullptr, opp[0]));
  EXPECT_FALSE(zk::RaceController::SortPositions(opp[0], nullptr));
  PlaceAt(opp[0], {5, 5});
  PlaceAt(opp[2], {40, 5});
  // Destroyed at once, with no frame in between, so the very next sort meets the dead entry. The
  // entry stays in the list, which keeps its size of 4.
  engine::DestroyImmediate(opp[1]->gameObject());
  race->SortRaceOrder();
  const auto& order = *race->RaceOrder();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].get(), opp[2]);
  EXPECT_EQ(order[1].get(), opp[0]);
  EXPECT_EQ(order[3].get(), nullptr) << "a destroyed racer goes to the back";
}

// Adds a race already under way and the finish line to the flow tests' scene.
class RaceFinishTest : public RaceFlowTest {
 protected:
  void RaceUnderWay() {
    Scene();
    raceInfo->SetDifficulty(Difficulty::Hard);
    Seconds(2.5f);
    raceInfo->StartRace();
    finish = race->Level()->transform()->Find("RaceEnd")->gameObject()->GetComponent<zk::RaceEnd>();
    finishX = finish->transform()->position().x;
  }
  // Calls the finish line's trigger handler directly, so a crossing needs no physics contact and
  // happens exactly when the test wants it. It does not move the car; place it first where its
  // position matters.
  void Cross(zk::BaseVehicleController* racer) {
    finish->OnTriggerEnter2D(racer->vRB()->gameObject()->GetComponent<engine::Collider2D>());
  }
  // Finds a racer's result by team, which works because no two racers share one. Null means that
  // the racer has no result yet.
  const zk::RaceResult* ResultOf(const zk::BaseVehicleController* r) const {
    for (const auto& res : raceInfo->Results())
      if (res.Team == r->Team) return &res;
    return nullptr;
  }
  zk::RaceEnd* finish = nullptr;
  float finishX = 0;
};

TEST_F(RaceFinishTest, ThePlayerCrossingEndsTheRaceAndEstimatesTheRest) {
  RaceUnderWay();
  int ends = 0;
  raceInfo->OnRaceEndWithResults.Add(this,
                                     [&](std::vector<zk::RaceResult>, zk::RaceResult) { ++ends; });
  auto opp = Opponents();
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  PlaceAt(me, {finishX, 5});
  // The estimate speed is 140 units a second, so 140 behind adds 1 s and 280 behind adds 2 s. The
  // car 30 past the line would come out about 0.21 s before the player; no frame has run since the
  // start, so without a lower limit that time would fall below zero.
  PlaceAt(opp[0], {finishX - 140, 5});  // one second behind at the estimate speed
  PlaceAt(opp[1], {finishX - 280, 5});
  PlaceAt(opp[2], {finishX + 30, 5});  // past the line: never a negative time
  race->SortRaceOrder();
  const float raceTime = raceInfo->RaceTime();
  Cross(me);
  EXPECT_TRUE(raceInfo->RaceHasEnded());
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(raceInfo->Results().size(), 4u);
  ASSERT_NE(ResultOf(opp[0]), nullptr);
  EXPECT_NEAR(ResultOf(opp[0])->FastestTime, raceTime + 1.0f, 1e-3);
  EXPECT_NEAR(ResultOf(opp[1])->FastestTime, raceTime + 2.0f, 1e-3);
  EXPECT_GE(ResultOf(opp[2])->FastestTime, 0.0f);

  // Neither a racer with an estimated result nor the player again may add a fifth result or raise
  // the end event twice.
  Cross(opp[1]);  // after the end: ignored
  Cross(me);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(raceInfo->Results().size(), 4u);
}

TEST_F(RaceFinishTest, AnOpponentCrossingFirstKeepsItsPlaceAndTime) {
  RaceUnderWay();
  auto opp = Opponents();
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  PlaceAt(opp[1], {finishX, 5});
  PlaceAt(me, {finishX - 50, 5});
  race->SortRaceOrder();
  Cross(opp[1]);
  EXPECT_FALSE(raceInfo->RaceHasEnded());
  ASSERT_NE(ResultOf(opp[1]), nullptr);
  // Copied rather than kept as a pointer, because the results change when the player crosses and
  // the old values are needed for comparison.
  const zk::RaceResult kept = *ResultOf(opp[1]);
  // Places in the results count from 1, unlike CurrRacePostition.
  EXPECT_EQ(kept.HighestPosition, 1);

  // Later the player crosses, with the opponent by then far ahead of the line.
  PlaceAt(opp[1], {finishX + 400, 5});
  PlaceAt(me, {finishX, 5});
  // Lets the race clock move on, so that a time worked out afresh at the player's crossing would
  // differ from the one kept.
  Seconds(1.0f);
  Cross(me);
  EXPECT_TRUE(raceInfo->RaceHasEnded());
  EXPECT_EQ(ResultOf(opp[1])->FastestTime, kept.FastestTime);
  EXPECT_EQ(ResultOf(opp[1])->HighestPosition, 1);
  EXPECT_EQ(ResultOf(me)->HighestPosition, 2);
}

TEST_F(RaceFinishTest, CleanUpStopsTheOrderAndRemovesTheTrackAndCars) {
  RaceUnderWay();
  // Weak handles taken before the clean-up: they read null once the objects are destroyed, which
  // plain pointers could not show.
  engine::Ref<engine::GameObject> level = race->Level();
  engine::Ref<engine::GameObject> cars = race->vehicleContainer;
  raceInfo->StartCleanUp();
  // The order goes at once, within the call, while the objects follow later: still there after 1
  // s, gone after 2.5 s.
  EXPECT_EQ(race->RaceOrder(), nullptr);
  Seconds(1.0f);
  EXPECT_NE(level.get(), nullptr) << "the track stays while the results cover it";
  Seconds(1.5f);
  EXPECT_EQ(level.get(), nullptr);
  EXPECT_EQ(cars.get(), nullptr);
  raceInfo->StartRace();  // no longer subscribed: nothing to record
}

}  // namespace
