#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/ui/IdlePrompts.h"

namespace zk {

class MakeSceneController;
class MakeVehicle;
class PaintStation;
class PartStation;
class Station;
class StickerStation;
class WheelStation;

// The workshop's hints, by station: look along the bodies and go on; drag a wheel onto each
// axle; pick a paint and paint across the body; drag a sticker onto it; drag a part onto an empty
// part slot; go on when a station's work is done.
class IdlePromptsMake : public IdlePrompts {
 public:
  ENGINE_TYPE_NAME(IdlePromptsMake)
  void Visit(engine::FieldVisitor& v) override;

  MakeSceneController* makeSceneController = nullptr;
  engine::Ref<engine::Button> arrowBtn;
  engine::Ref<engine::Button> tickBtn;
  MakeVehicle* makeVehicle = nullptr;
  WheelStation* wheelStation = nullptr;
  PaintStation* paintStation = nullptr;
  StickerStation* stickerStation = nullptr;
  PartStation* partStation = nullptr;
  bool arrowPressed = false;

  void RunIdle() override;
  void OnArrowPressed();

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void Tick();
};

}  // namespace zk
