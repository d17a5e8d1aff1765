#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class RaceController;
class RaceInfoData;
class VehicleControllerV2;

// The player's only control: a new touch jumps and starts a flip, lifting it ends the flip.
class PlayerController : public engine::Component {
 public:
  ENGINE_TYPE_NAME(PlayerController)
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  RaceInfoData* raceInfo = nullptr;
  VehicleControllerV2* playerVehicle = nullptr;
  RaceController* raceController = nullptr;  // set by the race

  void CheckInputDown(glm::vec2 inputPosition);
};

}  // namespace zk
