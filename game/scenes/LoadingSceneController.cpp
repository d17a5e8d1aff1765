/*
 * Shows a looping wait animation while a scene loads, then one random animation before letting the
 * next scene in. Start begins the loop and, if no load is running, requests the target scene. When
 * SceneLoadFinished fires, the handler calls PlayRandomAnimation and waits until
 * isAnimationFinished is set. Each path through PlayRandomAnimation must lead to that flag, or the
 * loading screen would stay up.
 */
#include "game/scenes/LoadingSceneController.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Find.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldVisitor.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/scenes/SceneController.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(LoadingSceneController);

void LoadingSceneController::Visit(engine::FieldVisitor& v) {
  Field(v, "targetSceneToLoad", targetSceneToLoad);
  Field(v, "loadAnim", loadAnim);
  Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  Field(v, "animations", animations);
}

void LoadingSceneController::Awake() {
  Subscribe();
}

void LoadingSceneController::OnEnable() {
  Subscribe();
}

void LoadingSceneController::OnDisable() {
  Unsubscribe();
}

void LoadingSceneController::OnDestroy() {
  Unsubscribe();
}

void LoadingSceneController::Subscribe() {
  SceneController* scenes = SceneController::Instance();
  if (!scenes) return;
  // Awake and OnEnable both come here; removing first leaves one handler, so one load plays one
  // animation.
  scenes->SceneLoadFinished.Remove(this);
  scenes->SceneLoadFinished.Add(this, &LoadingSceneController::HandleSceneLoadFinished);
}

void LoadingSceneController::Unsubscribe() {
  // During shutdown the controller may be gone already, so its existence is tested before
  // Instance() is called.
  if (SceneController::exists() && !SceneController::Quitting())
    SceneController::Instance()->SceneLoadFinished.Remove(this);
}

void LoadingSceneController::Start() {
  if (loadAnim) {
    loadAnim->Initialize(false);
    // Track 0 loops until PlayRandomAnimation puts its own animation on the same track.
    if (auto* state = loadAnim->animationState()) state->SetAnimation(0, kWaitAnimation, true);
  }
  SceneController* scenes = SceneController::Instance();
  // When a load is already running, this scene is its loading screen and must not request another.
  if (scenes && !scenes->IsLoading())
    scenes->LoadScene(targetSceneToLoad, true, SceneName::Loading);
}

void LoadingSceneController::PlayRandomAnimation() {
  isAnimationFinished = false;
  if (animations.empty() || !loadAnim) {
    // Nothing to play: waiting would hold the next scene back for ever.
    isAnimationFinished = true;
    return;
  }
  // The upper bound is the list's size, so this relies on Range leaving it out: three names give
  // index 0, 1 or 2.
  played_ = animations[static_cast<std::size_t>(
      engine::Random::Range(0, static_cast<int>(animations.size())))];
  // Comes before the audio binding and the state lookup, so both work with the skeleton as this
  // call leaves it, not as the waiting loop had it.
  loadAnim->Initialize(true);
  if (handleSkeletonAudioEvents) handleSkeletonAudioEvents->BindSkeletonAnimation(loadAnim);
  engine::AnimationState* state = loadAnim->animationState();
  // Not looped: the animation runs through once and its completion ends the wait.
  engine::TrackEntry* entry = state ? state->SetAnimation(0, played_, false) : nullptr;
  // Without an entry there is no completion to listen for, so the wait ends now.
  if (!entry) {
    isAnimationFinished = true;
    return;
  }
  engine::Ref<LoadingSceneController> self(this);
  // The callback can outlive this component, so it goes through the Ref before touching the flag.
  entry->OnComplete.Add(this, [self](engine::TrackEntry*) {
    if (self) self->isAnimationFinished = true;
  });
}

// Static for the same reason the callback uses a Ref: the routine spans many frames, and the
// controller may be destroyed in any of them. With no controller in the scene it returns at once
// and holds nothing back.
engine::Routine LoadingSceneController::HandleSceneLoadFinished(engine::Component*,
                                                                const EventArgs&) {
  engine::Ref<LoadingSceneController> controller(
      engine::FindObjectOfType<LoadingSceneController>());
  if (!controller) co_return;
  controller->PlayRandomAnimation();
  while (controller && !controller->isAnimationFinished) co_await engine::NextFrame();
}

}  // namespace zk
