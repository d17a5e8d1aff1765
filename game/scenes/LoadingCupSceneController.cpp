#include "game/scenes/LoadingCupSceneController.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldVisitor.h"
#include "game/results/CupLevelPreview.h"
#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LoadingCupSceneController);

void LoadingCupSceneController::Visit(engine::FieldVisitor& v) {
  Field(v, "targetSceneToLoad", targetSceneToLoad);
  Field(v, "cupProgressPanel", cupProgressPanel);
}

void LoadingCupSceneController::Awake() {
  Subscribe();
}
void LoadingCupSceneController::OnEnable() {
  Subscribe();
}
void LoadingCupSceneController::OnDisable() {
  Unsubscribe();
}
void LoadingCupSceneController::OnDestroy() {
  Unsubscribe();
}

void LoadingCupSceneController::Subscribe() {
  SceneController* scenes = SceneController::Instance();
  if (!scenes) return;
  scenes->SceneLoadFinished.Remove(this);
  scenes->SceneLoadFinished.Add(this, &LoadingCupSceneController::HandleSceneLoadFinished);
}

void LoadingCupSceneController::Unsubscribe() {
  if (SceneController::exists() && !SceneController::Quitting())
    SceneController::Instance()->SceneLoadFinished.Remove(this);
}

void LoadingCupSceneController::Start() {
  if (cupProgressPanel) {
    cupProgressPanel->Initialize(false);
    if (auto* state = cupProgressPanel->animationState())
      state->SetAnimation(0, kWaitAnimation, true);
  }
  SceneController* scenes = SceneController::Instance();
  if (scenes && !scenes->IsLoading())
    scenes->LoadScene(targetSceneToLoad, true, SceneName::Loading);
}

void LoadingCupSceneController::AdvanceProgress() {
  isProgressFinished = false;
  if (auto* preview = engine::FindObjectOfType<CupLevelPreview>()) preview->ShowNext();
  engine::AnimationState* state = cupProgressPanel ? cupProgressPanel->animationState() : nullptr;
  engine::TrackEntry* entry = state ? state->SetAnimation(0, kProgressAnimation, false) : nullptr;
  if (!entry) {
    isProgressFinished = true;
    return;
  }
  engine::Ref<LoadingCupSceneController> self(this);
  entry->OnComplete.Add(this, [self](engine::TrackEntry*) {
    if (self) self->isProgressFinished = true;
  });
}

engine::Routine LoadingCupSceneController::HandleSceneLoadFinished(engine::Component*,
                                                                   const EventArgs&) {
  engine::Ref<LoadingCupSceneController> controller(
      engine::FindObjectOfType<LoadingCupSceneController>());
  if (!controller) co_return;
  controller->AdvanceProgress();
  while (controller && !controller->isProgressFinished) co_await engine::NextFrame();
}

}  // namespace zk
