#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
}  // namespace engine

namespace zk {

class IWheelStation;
class Vehicle;
class Wheel;
class WheelData;

// One axle of a body: the fitted wheel, its copy on the far side of the body (drawn behind it,
// no physics) and the marker shown while the axle is empty.
class WheelSlot : public engine::Component {
 public:
  ENGINE_TYPE_NAME(WheelSlot)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  engine::GameObject* placementIndicator = nullptr;
  bool isFrontWheel = false;
  engine::Transform* oppositePosition = nullptr;
  Vehicle* vehicle = nullptr;
  engine::GameObject* wheelGO = nullptr;
  Wheel* wheel = nullptr;
  engine::GameObject* wheelOppositeGO = nullptr;
  Wheel* wheelOpposite = nullptr;
  WheelData* wheelItem = nullptr;
  IWheelStation* station = nullptr;

  bool HasWheel() const { return wheel != nullptr; }

  // Replaces the wheel and its far-side copy. A wheel item without a usable template leaves the
  // axle empty.
  void AssignWheel(WheelData* newWheel, bool isInStation = true);
  void AddOppositeWheel(bool isInStation = true);
  void ClearWheel();
  void DestroyWheel(engine::GameObject* wheelGO, Wheel* wheel);
  // A marker is shown only on an empty axle.
  void SetIndicator(bool enable);
  void AssignVehicle(Vehicle* vehicle);
  // The 3D box that drops of the workshop hit.
  engine::BoxCollider* SlotCollider() const;

  static constexpr int kOppositeSortingOrder = 19;
};

}  // namespace zk
