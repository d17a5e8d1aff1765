#include "engine/core/Routine.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/scenes/SceneController.h"

namespace zk {

// The journey begins in the services scene. Until the start-up screens lead on by themselves,
// the player is taken from there to the garage, as the splash screen's start button does.
engine::Routine JourneyFirstScreen(JourneyDirector& director) {
  co_await engine::Until([] { return SceneController::exists(); });
  director.Say("start");
  SceneController::Instance()->LoadScene(SceneName::Garage, true);
  co_await engine::Until([] { return SceneController::Instance()->IsLoading(); });
}

namespace {

engine::Routine ServicesSteps(JourneyDirector& director, int) {
  co_await JourneyFirstScreen(director);
}

}  // namespace

ZK_JOURNEY_STEPS("0_Lume", &ServicesSteps);

}  // namespace zk
