#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"
#include "game/scenes/SceneName.h"
#include "game/ui/IConfirmable.h"

namespace engine {
class Button;
class GameObject;
class Template;
class Toggle;
}  // namespace engine

namespace zk {

class RaceInfoData;
class TransitoryLevelData;

// The panel shown while the race is paused: go on, restart, back to the levels or home (each
// of the last three asks first), and the music and sound switches. It works in real time, as
// the paused game does not move.
class PausePanel : public engine::Component, public IConfirmable {
 public:
  ENGINE_TYPE_NAME(PausePanel)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  TransitoryLevelData* tld = nullptr;
  RaceInfoData* raceInfoData = nullptr;
  engine::GameObject* wrapper = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Toggle* musicToggle = nullptr;
  engine::Toggle* sfxToggle = nullptr;
  engine::Button* homeButton = nullptr;
  engine::Button* levelsButton = nullptr;
  engine::Button* restartButton = nullptr;
  engine::Button* continueButton = nullptr;
  engine::Template* confirmationTemplate = nullptr;

  void Show();
  void Hide();
  void MusicToggled(bool on);
  void SoundToggled(bool on);
  void ContinuePressed();
  void LevelsPressed();
  void HomePressed();
  void RestartPressed();
  void OnSuccess() override;
  void OnFail() override;

  bool IsOpen() const { return isOpen; }
  bool IsAsking() const { return confirmObject.get() != nullptr; }
  SceneName TargetScene() const { return targetScene; }
  bool IsRestart() const { return isRestart; }

 private:
  void Subscribe(bool on);
  void Ask(SceneName target, bool restart);
  engine::Routine CloseAfterPopOut();
  engine::RoutineHandle closing;

  engine::Ref<engine::GameObject> confirmObject;
  SceneName targetScene = SceneName::WorldSelect;
  bool isOpen = false;
  bool isRestart = false;
};

}  // namespace zk
