#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace zk {

class MakeData;
class PartData;
class TransitoryLevelData;
class Vehicle;
class VehicleBodyData;
class VehicleData;
class WheelData;

// The workshop's vehicle: a working copy of the selected vehicle, edited station by station,
// and the Vehicle on the platform that shows it. Nothing reaches the garage slot until
// SaveMakeChanges.
class MakeVehicle : public engine::Component {
 public:
  ENGINE_TYPE_NAME(MakeVehicle)
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;

  std::unique_ptr<zk::VehicleData> VehicleData;  // the working copy
  Vehicle* vehicle = nullptr;
  MakeData* makeData = nullptr;
  TransitoryLevelData* transitoryLevelData = nullptr;

  // A new body was chosen: the copy keeps only its team, and `vehicleGO` shows it.
  void SetVehicle(VehicleBodyData* bodyData, engine::GameObject* vehicleGO);
  void SetWheelData(WheelData* newData, bool isFrontWheel);
  void SetPartData(PartData* partData, int slot);
  void ClearPartData(int slotId);
  void Bounce();
  void Reset();
  // Copies the workshop's result into the slot's vehicle, keeping its team and helmet; a vehicle
  // showing the factory finish drops any earlier paint job.
  void SaveMakeChanges(zk::VehicleData* realVehicle);

  bool IsAlreadyPainted() const;
  bool IsCustomPaintJob() const;
  bool HasFrontWheel() const;
  bool HasRearWheel() const;
  bool HasPartAssigned() const;

  static constexpr float kMoveSeconds = 0.3f;
  static constexpr float kMoveDelay = 0.9f;

 private:
  void MoveIntoPosition();
};

}  // namespace zk
