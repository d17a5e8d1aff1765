// Boots the engine into a real race (the first cup's first track, the demo design on the
// autopilot, `opponents` hard opponents) and runs it up to the lights going green. Shared by
// the race benchmarks.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/AssetDatabase.h"
#include "game/catalogue/MakeData.h"
#include "game/core/GameConfigData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/RaceAutopilot.h"
#include "game/demo/RaceDemoDirector.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace bench {

struct Race {
  std::unique_ptr<zk::VehicleData> player;
  zk::RaceController* controller = nullptr;
  zk::RaceInfoData* info = nullptr;
};

inline engine::ApplicationOptions RaceOptions(float frameTime) {
  engine::ApplicationOptions o;
  o.headless = true;
  o.drawHeadless = false;
  o.frameTime = frameTime;
  o.seed = 9;
  o.assetsDir = ZK_ASSETS_DIR;
  o.generatedDir = ZK_GENERATED_DIR;
  return o;
}

// The standings of a cup hand the race its teams, so one team may race more than once.
inline bool StartRace(Race& race, int opponents, const engine::ApplicationOptions& o) {
  if (!engine::Application::Init(o)) return false;
  auto* tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
  auto* config = engine::AssetDatabase::Get<zk::GameConfigData>("GameConfigData");
  race.info = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
  if (tld == nullptr || config == nullptr || race.info == nullptr || config->cups.empty())
    return false;
  race.player = std::make_unique<zk::VehicleData>();
  race.player->SetDNA(zk::RaceDemoDirector::DemoDesign(0));
  race.player->Build(engine::AssetDatabase::Get<zk::MakeData>("MakeData"));
  config->driversHardDifficulty = opponents;
  std::vector<zk::Team*> teams;
  for (int i = 0; i < opponents; ++i) {
    const auto& pool = config->AvailableTeams();
    teams.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
  }
  zk::CupData* cup = config->cups.front();
  tld->SetSelectedVehicle(race.player.get());
  tld->SetSelectedGameMode(zk::GameMode::Cup);
  tld->CupStandings()->StartNewCup(cup, race.player->team, teams);
  tld->SetSelectedLevel(cup->levels.front());

  engine::SceneManager::LoadScene("7_Race");
  for (int i = 0; i < 6; ++i) engine::Application::Step();
  race.controller = engine::FindObjectOfType<zk::RaceController>();
  if (race.controller == nullptr) return false;
  race.info->SetDifficulty(zk::Difficulty::Hard);
  zk::VehicleControllerV2* me = race.controller->PlayerVehicle();
  if (me == nullptr ||
      race.controller->RaceOrder()->size() != static_cast<std::size_t>(opponents + 1))
    return false;
  me->gameObject()->AddComponent<zk::RaceAutopilot>()->Attach(me, race.controller, race.info);
  // As many frames as 180 at 50 Hz: the racers settle before the lights.
  const int settle = static_cast<int>(std::lround(3.6f / o.frameTime));
  for (int i = 0; i < settle; ++i) engine::Application::Step();
  race.info->TeamZoomFinished();
  while (!race.info->IsRaceInProgress()) engine::Application::Step();
  return true;
}

}  // namespace bench
