#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/ui/IdlePrompts.h"

namespace zk {

class MakeSceneController;
class MakeVehicle;
class PartStation;
class Station;
class WheelStation;

// The workshop's hints, by station: look along the bodies and go on; drag a wheel onto each
// axle; drag a part onto an empty part slot; go on when a station's work is done.
class IdlePromptsMake : public IdlePrompts {
 public:
  ENGINE_TYPE_NAME(IdlePromptsMake)
  void Visit(engine::FieldVisitor& v) override;

  MakeSceneController* makeSceneController = nullptr;
  engine::Ref<engine::Button> arrowBtn;
  engine::Ref<engine::Button> tickBtn;
  MakeVehicle* makeVehicle = nullptr;
  WheelStation* wheelStation = nullptr;
  Station* paintStation = nullptr;
  Station* stickerStation = nullptr;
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
