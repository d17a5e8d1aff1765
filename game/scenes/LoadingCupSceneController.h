#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/scenes/SceneName.h"

namespace zk {

class CupLevelPreview;
class CupProgressPanel;
struct EventArgs;

// "0_LoadingCup", the loading screen between the races of a cup: the cup's progress track
// advances to the next race while that race loads behind it; the next race is shown once the
// track has arrived. Opened directly, it asks for its target like the ordinary loading scene.
class LoadingCupSceneController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(LoadingCupSceneController)
  void Visit(engine::FieldVisitor& v) override;

  SceneName targetSceneToLoad = SceneName::Race;
  // The world of the next race; the progress track shows it when it moves on.
  CupLevelPreview* cupLevelPreview = nullptr;
  // The cup's track of races, one marker per race of this cup.
  CupProgressPanel* cupProgressPanel = nullptr;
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
