/*
 * Loads the next start-up scene in the background and shows it once it is ready and the minimum
 * time has passed. Update advances loadingDuration, which LoadNext reads to decide when to let go.
 */
#include "game/scenes/StartupSceneController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LumeSceneController);
ENGINE_REGISTER_COMPONENT(PreloaderSceneController);

void StartupSceneController::Visit(engine::FieldVisitor& v) {
  Field(v, "minimumDuration", minimumDuration);
}

void StartupSceneController::Start() {
  isLoading = true;
  loadingDuration = 0.0f;
  StartCoroutine(LoadNext());
}

void StartupSceneController::Update() {
  if (isLoading) loadingDuration += engine::Time::unscaledDeltaTime();
}

engine::Routine StartupSceneController::LoadNext() {
  auto op = engine::SceneManager::LoadSceneAsync(nextScene_);
  op->SetAllowSceneActivation(false);
  // Held back, a load waits at 90%: that is ready to show.
  while (!op->isDone() && op->progress() < 0.9f) co_await engine::NextFrame();
  while (loadingDuration < minimumDuration) co_await engine::NextFrame();
  op->SetAllowSceneActivation(true);
}

}  // namespace zk
