#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
}

namespace zk {

class LanguageButton;
class PlayerData;

// Where the player picks a language: one LanguageButton per language, a continue button that
// switches and saves, and a close button that changes nothing. Until a language was ever chosen
// (the first launch) both are hidden, so the player must pick one. Template "LanguagePanel":
// the splash scene shows one on the first launch, the settings panel makes one on demand; either
// way it destroys itself when closed or continued.
class LanguagePanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(LanguagePanel)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  std::vector<LanguageButton*> languageButtons;
  engine::Button* closeBtn = nullptr;
  engine::Button* continueBtn = nullptr;

  const std::string& languageSelected() const { return selected; }
  void LanguageSelected(const std::string& code);
  void OnClose();
  void OnContinue();

 protected:
  void Awake() override;

 private:
  void Dismiss();

  std::string selected;
};

}  // namespace zk
