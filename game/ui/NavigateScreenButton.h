#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "game/localisation/CopyId.h"
#include "game/scenes/SceneName.h"
#include "game/ui/IConfirmable.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Template;
}  // namespace engine

namespace zk {

class ConfirmationPanel;

// A button that leaves for another scene, optionally after the player confirms in a dialog.
class NavigateScreenButton : public engine::Component, public IConfirmable {
 public:
  ENGINE_TYPE_NAME(NavigateScreenButton)
  void Visit(engine::FieldVisitor& v) override;

  // The question asked before leaving.
  static constexpr const char* kConfirmTextKey = CopyId("areYouSureLoseProgress");

  SceneName sceneToLoad = SceneName::Splash;
  bool shouldShowLoadingScreen = true;
  bool shouldConfirm = false;
  // Hidden while the dialog is open; the dialog goes under its parent.
  engine::Ref<engine::GameObject> uiContainer;
  engine::Template* confirmationTemplate = nullptr;
  // The enclosing canvas; found when created unless the scene names one.
  engine::Canvas* canvas = nullptr;
  // The open dialog, if any.
  engine::Ref<ConfirmationPanel> confirmObject;

  void OnSuccess() override;
  void OnFail() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void BindButton();
  void HandleClick();
  void LoadTarget();
  void CloseDialog();

  engine::Ref<engine::Button> button;
};

}  // namespace zk
