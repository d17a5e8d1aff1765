#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/ui/IdlePrompts.h"

namespace zk {

// Team selection's hints: look along the row first, then pick with the play button.
class IdlePromptsTeamSelect : public IdlePrompts {
 public:
  ENGINE_TYPE_NAME(IdlePromptsTeamSelect)
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::Button> arrowBtn;
  engine::Ref<engine::Button> tickBtn;
  bool arrowPressed = false;

  void RunIdle() override;
  void OnArrowPressed();

 protected:
  void OnAwake() override;
  void OnDestroy() override;
};

}  // namespace zk
