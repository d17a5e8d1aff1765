#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace zk {

class LanguagePanel;
class PlayerData;

// One language of the language panel: its name (in that language), and a tick while it is the
// chosen one.
class LanguageButton : public engine::Component {
 public:
  ENGINE_TYPE_NAME(LanguageButton)
  void Visit(engine::FieldVisitor& v) override;

  LanguagePanel* panel = nullptr;
  std::string languageCode;
  PlayerData* playerData = nullptr;
  engine::Text* textElement = nullptr;
  engine::Button* btn = nullptr;
  engine::GameObject* tick = nullptr;

  void LanguageSelected(const std::string& code);
  void OnClicked();
  bool TickShown() const;

 protected:
  void Awake() override;
};

}  // namespace zk
