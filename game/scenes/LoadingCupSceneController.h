#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/scenes/SceneName.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

struct EventArgs;

// "0_LoadingCup", the loading screen between the races of a cup: the cup's progress track
// advances to the next race while that race loads behind it; the next race is shown once the
// track has arrived. Opened directly, it asks for its target like the ordinary loading scene.
class LoadingCupSceneController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(LoadingCupSceneController)
  void Visit(engine::FieldVisitor& v) override;

  static constexpr const char* kWaitAnimation = "wait";
  static constexpr const char* kProgressAnimation = "progress";

  SceneName targetSceneToLoad = SceneName::Race;
  // The progress track: a skeleton whose "progress" animation moves the marker on one race.
  engine::SkeletonGraphic* cupProgressPanel = nullptr;
  bool isProgressFinished = false;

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
  void AdvanceProgress();
};

}  // namespace zk
