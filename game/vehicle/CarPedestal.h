#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/ICarouselItem.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace zk {

class GarageScreenController;
class MakeData;
class TransitoryLevelData;
class Vehicle;
class VehicleData;

// One garage slot standing in the garage's carousel: the slot's vehicle built on it, an empty
// slot waiting to be made, or the locked slot the player can buy.
class CarPedestal : public engine::Component, public ICarouselItem {
 public:
  ENGINE_TYPE_NAME(CarPedestal)
  void Visit(engine::FieldVisitor& v) override;

  VehicleData* vehicleData = nullptr;
  bool isVacant = true;
  bool isPurchasable = false;
  int price = 50;
  TransitoryLevelData* transitoryLevelData = nullptr;
  MakeData* makeData = nullptr;
  engine::Transform* carObject = nullptr;
  engine::SpriteRenderer* helmetImage = nullptr;
  engine::Ref<Vehicle> vehicle;
  GarageScreenController* screenController = nullptr;
  // Looks of the three states (optional): the pedestal itself, the locked one, the empty slot.
  engine::SpriteRenderer* pedestalImage = nullptr;
  engine::Sprite* lockedSprite = nullptr;
  engine::GameObject* lockedMarker = nullptr;
  engine::GameObject* emptyMarker = nullptr;

  void Setup(GarageScreenController* controller, VehicleData* data);
  void SetupLocked(GarageScreenController* controller, VehicleData* data, int slotPrice);
  // The locked slot was bought: it becomes an empty slot.
  void Buy();
  // Empties the slot's vehicle data and takes the vehicle off the pedestal.
  void Delete();
  void UpdateState();

  bool IsVacant() const { return isVacant; }
  bool IsPurchasable() const { return isPurchasable; }
  VehicleData* GetVehicleData() const { return vehicleData; }

  engine::GameObject* GO() override;
  engine::Transform* Transform() override;
  void OnMoveStart(int, int) override {}
  void OnMoveEnd(int) override {}
  void OnSelected() override {}
  void OnDeselected() override {}

 private:
  void HideHelmet();
  void RefreshLook();

  engine::Sprite* openSprite = nullptr;
};

}  // namespace zk
