#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/ui/IdlePrompts.h"

namespace zk {

class HelmetSceneController;

// The helmet screen's hints: drag the centred helmet onto the heads, then go on.
class IdlePromptsHelmet : public IdlePrompts {
 public:
  ENGINE_TYPE_NAME(IdlePromptsHelmet)
  void Visit(engine::FieldVisitor& v) override;

  HelmetSceneController* helmetController = nullptr;
  engine::Ref<engine::Button> tickBtn;

  void RunIdle() override;
};

}  // namespace zk
