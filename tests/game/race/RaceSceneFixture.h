#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/race/RaceController.h"
#include "game/results/NormalLevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/VehicleData.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// The race scene as the app loads it, with the hand-off record a level screen would leave.
// Nothing is drawn: drawing the whole track in software is all the time such a run takes.
class RaceSceneTest : public EngineTest {
 protected:
  void SetUp() override {
    assetsDir = ZK_ASSETS_DIR;
    generatedDir = ZK_GENERATED_DIR;
    drawHeadless = false;
    EngineTest::SetUp();
    ASSERT_TRUE(initialised);
    raceInfo = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
    tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
    ASSERT_NE(raceInfo, nullptr);
    ASSERT_NE(tld, nullptr);
    player = std::make_unique<zk::VehicleData>();
    player->SetDNA(zk::RaceDemoDirector::DemoDesign(0));
    player->Build(engine::AssetDatabase::Get<zk::MakeData>("MakeData"));
    tld->SetSelectedGameMode(zk::GameMode::SingleRace);
    tld->SetSelectedLevel(engine::AssetDatabase::Get<zk::NormalLevelData>("Desert1"));
    tld->SetSelectedVehicle(player.get());
  }
  static void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine::Application::Step();
  }
  // Loads the race, picks the difficulty and runs the team zoom and the lights: the race is on.
  zk::RaceController* StartRace(zk::Difficulty difficulty) {
    engine::SceneManager::LoadScene("7_Race");
    Seconds(0.06f);
    auto* race = engine::FindObjectOfType<zk::RaceController>();
    if (race == nullptr) return nullptr;
    raceInfo->SetDifficulty(difficulty);
    Seconds(3.0f);
    raceInfo->TeamZoomFinished();
    Seconds(6.1f);
    return race;
  }

  zk::RaceInfoData* raceInfo = nullptr;
  zk::TransitoryLevelData* tld = nullptr;
  std::unique_ptr<zk::VehicleData> player;
};

}  // namespace testing_support
