#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "game/scenes/SceneName.h"

namespace engine {
class Button;
}

namespace zk {

class TransitoryLevelData;

// One choice of the mode screen: single race (the world or level screen) or cup (the cup
// screen). Pressing it sets the game mode for the target and goes there.
class ModePanel : public engine::Component {
 public:
  ENGINE_TYPE_NAME(ModePanel)
  void Visit(engine::FieldVisitor& v) override;

  TransitoryLevelData* tld = nullptr;
  SceneName targetScene = SceneName::WorldSelect;
  engine::Ref<engine::Button> playBtn;

  void Play();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace zk
