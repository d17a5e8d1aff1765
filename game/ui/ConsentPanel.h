#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Button;
class GameObject;
class Toggle;
}  // namespace engine

namespace zk {

class GDPRAnimController;
class PlayerData;
class TeamMenuData;

// The grown-ups' agreement a new player passes before playing: ticking the switch wakes the
// continue button (and sends the characters out of the way); continuing records the agreement,
// saves and removes the panel.
class ConsentPanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ConsentPanel)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  TeamMenuData* teamToShow = nullptr;
  engine::Toggle* toggle = nullptr;
  engine::GameObject* disabledBtn = nullptr;
  engine::Button* enabledBtn = nullptr;
  GDPRAnimController* animController = nullptr;
  bool hasAcceptedTerms = false;

 protected:
  void Awake() override;

 private:
  void HandleToggle(bool agreed);
  void HandleContinue();
  void ShowButtons();
};

}  // namespace zk
