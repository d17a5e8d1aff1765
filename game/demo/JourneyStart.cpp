#include "engine/core/Routine.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/scenes/SceneController.h"

namespace zk {

// The first screen the scripted player acts on. The logo, preloader and loading scenes lead on
// by themselves; on the title screen the player goes on to the garage, as its start button does.
// This is the one place to change when the start-up screens get steps of their own.
engine::Routine JourneyFirstScreen(JourneyDirector& director) {
  director.Say("start");
  if (auto* scenes = SceneController::Instance()) scenes->LoadScene(SceneName::Garage, true);
  co_await engine::Until(
      [] { return !SceneController::exists() || SceneController::Instance()->IsLoading(); });
}

namespace {

engine::Routine TitleSteps(JourneyDirector& director, int) {
  co_await JourneyFirstScreen(director);
}

}  // namespace

ZK_JOURNEY_STEPS("1_SplashScene", &TitleSteps);

}  // namespace zk
