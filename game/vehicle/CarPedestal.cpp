/*
 * Stages one garage slot and keeps its look in step with its state. Setup and SetupLocked attach
 * the controller and the slot's data, UpdateState derives isVacant from that data, and RefreshLook
 * turns isVacant and isPurchasable into a sprite and markers. Setup goes on to build the vehicle;
 * SetupLocked builds none. Buy and Delete change a pedestal that already stands, and Delete also
 * tells the controller to bring up the make button.
 */
#include "game/vehicle/CarPedestal.h"

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/vehicle/GarageScreenController.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CarPedestal);

void CarPedestal::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "price", price);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "carObject", carObject);
  engine::Field(v, "helmetImage", helmetImage);
  engine::Field(v, "pedestalImage", pedestalImage);
  engine::Field(v, "lockedSprite", lockedSprite);
  engine::Field(v, "lockedMarker", lockedMarker);
  engine::Field(v, "emptyMarker", emptyMarker);
}

engine::GameObject* CarPedestal::GO() {
  return gameObject();
}

engine::Transform* CarPedestal::Transform() {
  return transform();
}

// Alpha zero hides the image without deactivating its object; Setup shows it again by setting the
// colour back to white.
void CarPedestal::HideHelmet() {
  if (!helmetImage) return;
  helmetImage->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
}

void CarPedestal::UpdateState() {
  isVacant = vehicleData == nullptr || !vehicleData->IsReady();
  RefreshLook();
}

// openSprite is taken on the first call, before the locked sprite can replace it, so Buy can
// restore it later. When isVacant and isPurchasable are both true, the locked marker wins and the
// empty one stays off.
void CarPedestal::RefreshLook() {
  if (pedestalImage && !openSprite) openSprite = pedestalImage->sprite();
  if (pedestalImage)
    pedestalImage->SetSprite(isPurchasable && lockedSprite ? lockedSprite : openSprite);
  if (lockedMarker) lockedMarker->SetActive(isPurchasable);
  if (emptyMarker) emptyMarker->SetActive(isVacant && !isPurchasable);
}

void CarPedestal::Setup(GarageScreenController* controller, VehicleData* data) {
  screenController = controller;
  vehicleData = data;
  // Has to come before UpdateState, which asks IsReady to decide whether the slot is vacant.
  if (vehicleData && !vehicleData->IsBuilt()) vehicleData->Build(makeData);
  UpdateState();
  if (isVacant) {
    HideHelmet();
    return;
  }
  engine::Transform* parent = carObject ? carObject : transform();
  Vehicle* built = Vehicle::Build(vehicleData, parent);
  vehicle = built;
  if (!built) {
    // A body that cannot be built stands as an empty slot rather than as nothing at all.
    isVacant = true;
    // Not UpdateState: that would work isVacant out from the data again and could undo the line
    // above.
    RefreshLook();
    HideHelmet();
    return;
  }
  built->transform()->SetLocalPosition({built->basePivot.x, built->basePivot.y, 0.0f});
  if (helmetImage) {
    helmetImage->SetSprite(vehicleData->helmet ? vehicleData->helmet->SelectionImage() : nullptr);
    helmetImage->color = engine::Color::white();
  }
  built->PlayPartAnimations();
  built->ToggleWheelAnim(false);
  built->SetWheelSpeed(1.0f);
}

void CarPedestal::SetupLocked(GarageScreenController* controller, VehicleData* data,
                              int slotPrice) {
  screenController = controller;
  vehicleData = data;
  price = slotPrice;
  isPurchasable = true;
  UpdateState();
  HideHelmet();
}

void CarPedestal::Buy() {
  isPurchasable = false;
  RefreshLook();
}

void CarPedestal::Delete() {
  // Cleared first, so that UpdateState judges the emptied data.
  if (vehicleData) vehicleData->ClearAll();
  UpdateState();
  if (vehicle) engine::Destroy(vehicle->gameObject());
  vehicle = nullptr;
  HideHelmet();
  if (screenController) screenController->ShowMakeButton();
}

}  // namespace zk
