#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/core/VehicleDNA.h"
#include "game/race/OpponentsController.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/NormalLevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/VehicleData.h"
#include "tests/support/EngineFixture.h"

namespace {

// The race scene as the app loads it, with the hand-off record a level screen would leave. The
// camera is switched off: drawing the whole track in software is all the time such a run takes.
class RaceSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    EngineTest::SetUp();
    ASSERT_TRUE(initialised);
    raceInfo = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
    auto* tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
    ASSERT_NE(raceInfo, nullptr);
    ASSERT_NE(tld, nullptr);
    zk::VehicleDNA dna;
    dna.teamId = "Foxes";
    dna.bodyId = "Buggy";
    dna.wheelFrontId = "RoundWheel";
    dna.wheelBackId = "ChunkyWheel";
    dna.helmetId = "StarHelmet";
    player = std::make_unique<zk::VehicleData>();
    player->SetDNA(dna);
    player->Build(engine::AssetDatabase::Get<zk::MakeData>("MakeData"));
    tld->SetSelectedGameMode(zk::GameMode::SingleRace);
    tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>("Desert1"));
    tld->SetSelectedVehicle(player.get());
  }
  static void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine::Application::Step();
  }

  zk::RaceInfoData* raceInfo = nullptr;
  std::unique_ptr<zk::VehicleData> player;
};

TEST_F(RaceSceneTest, ARaceRunsFromTheLightsToThePlayerCrossingTheLine) {
  engine::SceneManager::LoadScene("7_Race");
  Seconds(0.06f);
  if (auto* cam = engine::FindObjectOfType<engine::Camera>()) cam->SetEnabled(false);
  auto* race = engine::FindObjectOfType<zk::RaceController>();
  ASSERT_NE(race, nullptr);
  ASSERT_NE(race->Level(), nullptr);
  raceInfo->SetDifficulty(zk::Difficulty::Hard);  // the difficulty picker
  ASSERT_NE(race->RaceOrder(), nullptr);
  ASSERT_EQ(race->RaceOrder()->size(), 4u);
  zk::VehicleControllerV2* me = race->PlayerVehicle();
  ASSERT_NE(me, nullptr);
  EXPECT_DOUBLE_EQ(me->jumpPower.y, 1500.0f) << "the scene's tuning reached the player";
  Seconds(3.0f);
  raceInfo->TeamZoomFinished();  // the team zoom's end
  Seconds(6.1f);
  ASSERT_TRUE(raceInfo->IsRaceInProgress());
  Seconds(4.0f);
  EXPECT_GT(me->vRB()->position().x, 20.0f);
  for (auto& r : *race->RaceOrder()) {
    ASSERT_NE(r.get(), nullptr);
    EXPECT_GT(r->vRB()->position().x, 15.0f) << "every racer drives off the grid";
  }

  // Skip the track: just before the line, on the last stretch.
  engine::Transform* line = race->Level()->transform()->Find("RaceEnd");
  ASSERT_NE(line, nullptr);
  const glm::vec3 finish = line->position();
  me->vRB()->SetPosition({finish.x - 12.0f, finish.y + 4.0f});
  for (int i = 0; i < 300 && !raceInfo->RaceHasEnded(); ++i) Seconds(0.02f);
  EXPECT_TRUE(raceInfo->RaceHasEnded());
  EXPECT_EQ(raceInfo->Results().size(), 4u);
  EXPECT_EQ(raceInfo->PlayerResult().HighestPosition, 1);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

}  // namespace
