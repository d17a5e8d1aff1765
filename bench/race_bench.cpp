// A whole race with nine racers (the player on the autopilot and eight opponents), headless and
// drawn never, from the scene load to the player crossing the line: how many simulated seconds
// pass per real second, and how much of that is the physics solver itself, measured by stepping
// the same bodies straight through Box2D.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics2d/PhysicsWorld2D.h"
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

namespace {

constexpr int kOpponents = 8;
// One frame per physics step, as a 50 Hz display would run it.
constexpr float kFrame = 0.02f;

struct Race {
  std::unique_ptr<zk::VehicleData> player;
  zk::RaceController* controller = nullptr;
  zk::RaceInfoData* info = nullptr;
  int fixedSteps = 0;
  long substeps = 0;
};

// Boots the engine and runs the race up to the lights going green, with eight opponents: the
// standings of a cup hand the race its teams, so one team may race more than once.
bool StartRace(Race& race) {
  engine::ApplicationOptions o;
  o.headless = true;
  o.drawHeadless = false;
  o.frameTime = kFrame;
  o.seed = 9;
  o.assetsDir = ZK_ASSETS_DIR;
  o.generatedDir = ZK_GENERATED_DIR;
  if (!engine::Application::Init(o)) return false;
  auto* tld = engine::AssetDatabase::Get<zk::TransitoryLevelData>("TransitoryLevelData");
  auto* config = engine::AssetDatabase::Get<zk::GameConfigData>("GameConfigData");
  race.info = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
  if (tld == nullptr || config == nullptr || race.info == nullptr || config->cups.empty())
    return false;
  race.player = std::make_unique<zk::VehicleData>();
  race.player->SetDNA(zk::RaceDemoDirector::DemoDesign(0));
  race.player->Build(engine::AssetDatabase::Get<zk::MakeData>("MakeData"));
  config->driversHardDifficulty = kOpponents;
  std::vector<zk::Team*> teams;
  for (int i = 0; i < kOpponents; ++i) {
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
  if (me == nullptr || race.controller->RaceOrder()->size() != kOpponents + 1) return false;
  me->gameObject()->AddComponent<zk::RaceAutopilot>()->Attach(me, race.controller, race.info);
  for (int i = 0; i < 180; ++i) engine::Application::Step();
  race.info->TeamZoomFinished();
  while (!race.info->IsRaceInProgress()) engine::Application::Step();
  return true;
}

void Frame(Race& race) {
  const float before = engine::Time::fixedTime();
  engine::Application::Step();
  const int steps = static_cast<int>(
      std::lround((engine::Time::fixedTime() - before) / engine::Time::fixedDeltaTime()));
  race.fixedSteps += steps;
  if (steps > 0) race.substeps += steps * engine::PhysicsWorld2D::Instance()->lastSubsteps();
}

void BM_Race9(benchmark::State& state) {
  double simulated = 0, substepsPerStep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Race race;
    if (!StartRace(race)) {
      state.SkipWithError("the race did not start");
      engine::Application::Shutdown();
      return;
    }
    const float start = engine::Time::time();
    state.ResumeTiming();
    while (!race.info->RaceHasEnded() && race.info->RaceTime() < 300.0f) Frame(race);
    state.PauseTiming();
    simulated += engine::Time::time() - start;
    substepsPerStep = static_cast<double>(race.substeps) / std::max(1, race.fixedSteps);
    engine::Application::Shutdown();
    state.ResumeTiming();
  }
  state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["substeps"] = substepsPerStep;
}
BENCHMARK(BM_Race9)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same bodies, joints and ground, 20 s into the race, stepped by Box2D alone: one fixed
// step's worth of substeps per iteration. Its time against BM_Race9's per fixed step is the
// solver's share of the race.
void BM_Race9RawBox2D(benchmark::State& state) {
  Race race;
  if (!StartRace(race)) {
    state.SkipWithError("the race did not start");
    engine::Application::Shutdown();
    return;
  }
  while (race.info->RaceTime() < 20.0f) Frame(race);
  const int substeps = std::max(1, static_cast<int>(race.substeps / std::max(1, race.fixedSteps)));
  b2World& world = engine::PhysicsWorld2D::Instance()->world();
  const float h = 0.02f / static_cast<float>(substeps);
  int bodies = 0, moving = 0, movingFixtures = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    ++bodies;
    if (b->GetType() == b2_dynamicBody && b->IsEnabled()) {
      ++moving;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++movingFixtures;
    }
  }
  for (auto _ : state) {
    for (int i = 0; i < substeps; ++i) world.Step(h, 8, 3);
    world.ClearForces();
  }
  state.counters["bodies"] = bodies;
  state.counters["dynamic"] = moving;
  state.counters["dynamic_fixtures"] = movingFixtures;
  state.counters["contacts"] = world.GetContactCount();
  state.counters["substeps"] = substeps;
  engine::Application::Shutdown();
}
BENCHMARK(BM_Race9RawBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
