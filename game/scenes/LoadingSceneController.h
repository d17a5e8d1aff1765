#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/scenes/SceneName.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class HandleSkeletonAudioEvents;
struct EventArgs;

// "0_Loading": at start-up it asks for the first managed scene change (to the splash); as the
// loading screen of every later change it plays one of its animations to the end while the next
// scene waits behind it. Between changes its skeleton loops "wait", so the screen never stands
// still while a scene is being read.
class LoadingSceneController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(LoadingSceneController)
  void Visit(engine::FieldVisitor& v) override;

  // The looping animation shown until the next scene is ready.
  static constexpr const char* kWaitAnimation = "wait";

  SceneName targetSceneToLoad = SceneName::Splash;
  engine::SkeletonGraphic* loadAnim = nullptr;
  HandleSkeletonAudioEvents* handleSkeletonAudioEvents = nullptr;  // optional
  std::vector<std::string> animations{"action1", "action2", "action3", "action4", "action5"};
  bool isAnimationFinished = false;

  // The animation picked for the current change (empty before one is played).
  const std::string& PlayedAnimation() const { return played_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

 private:
  static engine::Routine HandleSceneLoadFinished(engine::Component* sender, const EventArgs& args);
  void Subscribe();
  void Unsubscribe();
  void PlayRandomAnimation();

  std::string played_;
};

}  // namespace zk
