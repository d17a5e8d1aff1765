#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/ui/IdlePrompts.h"

namespace zk {

class PlayerData;

// The garage's hints: make a first vehicle, then race it, look along the row, or edit.
class IdlePromptsGarage : public IdlePrompts {
 public:
  ENGINE_TYPE_NAME(IdlePromptsGarage)
  void Visit(engine::FieldVisitor& v) override;

  PlayerData* playerData = nullptr;
  engine::Ref<engine::Button> makeBtn;
  engine::Ref<engine::Button> raceBtn;
  engine::Ref<engine::Button> arrowBtn;
  engine::Ref<engine::Button> editBtn;
  bool arrowPressed = false;

  void RunIdle() override;
  void OnArrowPressed();

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  int ValidVehicles() const;
  // The arrow that steps along the row: `arrowBtn`, or its partner on the other side when the
  // row reads right to left.
  engine::Button* ForwardArrow() const;
};

}  // namespace zk
