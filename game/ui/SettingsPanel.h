#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/IConfirmable.h"

namespace engine {
class Button;
class GameObject;
class Template;
class Toggle;
}  // namespace engine

namespace zk {

class ConfirmationPanel;
class GameConfigData;

// Music, sound, language, the store rating, erasing the saved game and, on the desktop,
// leaving the game. Made by the settings button; closing discards it.
class SettingsPanel : public engine::Component, public IConfirmable {
 public:
  ENGINE_TYPE_NAME(SettingsPanel)
  void Visit(engine::FieldVisitor& v) override;

  // The question asked before the saved game is erased.
  static constexpr const char* kResetTextKey = "areYouSureSavedData2";

  GameConfigData* gameConfigData = nullptr;
  engine::Template* languagePanelTemplate = nullptr;
  engine::GameObject* uiGroup = nullptr;
  engine::Toggle* musicToggle = nullptr;
  engine::Toggle* soundToggle = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Button* continueBtn = nullptr;
  engine::Button* languageButton = nullptr;
  engine::Button* resetButton = nullptr;
  engine::Button* rateButton = nullptr;
  // Only where the game runs in a window of its own; phones have no quit.
  engine::Button* quitButton = nullptr;
  engine::Template* confirmationTemplate = nullptr;

  engine::Ref<engine::GameObject> languagePanel;
  engine::Ref<ConfirmationPanel> confirmObject;

  void OnSuccess() override;
  void OnFail() override;

  void Close();
  void OpenLanguage();
  void Rate();
  void AskReset();
  void Quit();

 protected:
  void Awake() override;

 private:
  void HandleMusic(bool on);
  void HandleSound(bool on);
  void CloseDialog();
  engine::Transform* CanvasTransform() const;
};

}  // namespace zk
