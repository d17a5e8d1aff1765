#include <string>

#include "engine/core/Routine.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/TransitoryLevelData.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/results/LevelData.h"

namespace zk {

namespace {

// Reaching the race ends the journey for now: the race's own steps (the difficulty, the
// autopilot, the results) come with those screens.
engine::Routine RaceSteps(JourneyDirector& director, int) {
  co_await director.Wait(1.0f);
  auto* tld = engine::AssetDatabase::Get<TransitoryLevelData>("TransitoryLevelData");
  const LevelData* level = tld != nullptr ? tld->SelectedLevel() : nullptr;
  director.Say(std::string("race: ") + (level != nullptr ? level->name() : "?") +
               (tld != nullptr && tld->IsTutorialRace() ? ", the first race" : ""));
  director.Finish(true);
}

}  // namespace

ZK_JOURNEY_STEPS("7_Race", &RaceSteps);

}  // namespace zk
