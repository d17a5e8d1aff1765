/*
 * Holds the next race back until the cup's progress track has arrived. The controller listens for
 * SceneLoadFinished; the handler starts the track and then waits, frame by frame, for
 * isProgressFinished. That flag is the only link between the two: the track's callback sets it, or
 * AdvanceProgress does so directly when there is no track.
 */
#include "game/scenes/LoadingCupSceneController.h"

#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldVisitor.h"
#include "game/results/CupLevelPreview.h"
#include "game/results/CupProgressPanel.h"
#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LoadingCupSceneController);

void LoadingCupSceneController::Visit(engine::FieldVisitor& v) {
  Field(v, "targetSceneToLoad", targetSceneToLoad);
  Field(v, "cupLevelPreview", cupLevelPreview);
  Field(v, "cupProgressPanel", cupProgressPanel);
}

void LoadingCupSceneController::Awake() {
  // A preview already assigned on the panel is kept; only an empty one is filled from this scene.
  if (cupProgressPanel != nullptr && cupProgressPanel->cupLevelPreview == nullptr)
    cupProgressPanel->cupLevelPreview = cupLevelPreview;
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
  // Awake and OnEnable both subscribe. Removing first keeps a single handler, so the track does
  // not advance twice for one load.
  scenes->SceneLoadFinished.Remove(this);
  scenes->SceneLoadFinished.Add(this, &LoadingCupSceneController::HandleSceneLoadFinished);
}

void LoadingCupSceneController::Unsubscribe() {
  // exists() and Quitting() are asked first, so teardown does not reach for an instance that is
  // gone or going.
  if (SceneController::exists() && !SceneController::Quitting())
    SceneController::Instance()->SceneLoadFinished.Remove(this);
}

void LoadingCupSceneController::Start() {
  SceneController* scenes = SceneController::Instance();
  // A load already in progress means this screen is serving it; a second request is made only when
  // the scene was opened directly.
  if (scenes && !scenes->IsLoading())
    scenes->LoadScene(targetSceneToLoad, true, SceneName::Loading);
}

void LoadingCupSceneController::AdvanceProgress() {
  // Cleared before the track starts, so a callback that arrives at once is not overwritten.
  isProgressFinished = false;
  if (cupProgressPanel == nullptr) {
    if (cupLevelPreview != nullptr) cupLevelPreview->ShowNext();
    // No track means no callback, so the wait has to be ended here.
    isProgressFinished = true;
    return;
  }
  engine::Ref<LoadingCupSceneController> self(this);
  cupProgressPanel->AdvanceProgressTrack([self] {
    if (self) self->isProgressFinished = true;
  });
}

// Static, so the waiting routine keeps no this pointer. It finds the controller itself and holds a
// Ref: if the controller is destroyed during the wait, the loop ends instead of waiting for a flag
// nobody will set.
engine::Routine LoadingCupSceneController::HandleSceneLoadFinished(engine::Component*,
                                                                   const EventArgs&) {
  engine::Ref<LoadingCupSceneController> controller(
      engine::FindObjectOfType<LoadingCupSceneController>());
  if (!controller) co_return;
  controller->AdvanceProgress();
  while (controller && !controller->isProgressFinished) co_await engine::NextFrame();
}

}  // namespace zk
