/*
 * Keeps two things in step: the VehicleData copy being edited and the Vehicle object that shows
 * it. Start builds both from the selected vehicle, and SetVehicle later replaces the body in both.
 * The wheel and part setters change the copy alone, while the queries about wheels and parts ask
 * the slots of the shown Vehicle. SaveMakeChanges is the one step that writes to another vehicle's
 * data.
 */
#include "game/vehicle/MakeVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/vehicle/WheelSlot.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(MakeVehicle);

void MakeVehicle::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "transitoryLevelData", transitoryLevelData);
}

void MakeVehicle::Start() {
  const zk::VehicleData* selected =
      transitoryLevelData != nullptr ? transitoryLevelData->SelectedVehicle() : nullptr;
  VehicleData = zk::VehicleData::CreateWorkingCopy(selected);
  if (!VehicleData->IsValid()) return;
  vehicle = Vehicle::Build(VehicleData.get(), transform());
  if (vehicle == nullptr) return;
  // Build fits parts with isInStation false, which leaves their animations off, so they are
  // started here.
  vehicle->PlayPartAnimations();
  MoveIntoPosition();
}

void MakeVehicle::MoveIntoPosition() {
  if (vehicle == nullptr) return;
  engine::Transform* t = vehicle->transform();
  // LocalMove aims at a position relative to the parent, so the parent must be set before the move
  // is created.
  t->SetParent(transform(), true);
  engine::Tweens::LocalMove(t, {vehicle->makeOffset.x, vehicle->makeOffset.y, 0.0f}, kMoveSeconds)
      .SetEase(engine::Ease::OutBounce)
      .SetDelay(kMoveDelay);
}

void MakeVehicle::SetVehicle(VehicleBodyData* bodyData, engine::GameObject* vehicleGO) {
  if (!VehicleData) VehicleData = zk::VehicleData::CreateWorkingCopy(nullptr);
  // The copy is emptied before the new body goes in; the other way round would wipe the body just
  // chosen.
  VehicleData->ClearVehicle();
  VehicleData->SetBody(bodyData);
  // With no object, or one without a Vehicle, nothing is on show and MoveIntoPosition returns at
  // once.
  vehicle = vehicleGO != nullptr ? vehicleGO->GetComponent<Vehicle>() : nullptr;
  MoveIntoPosition();
}

void MakeVehicle::SetWheelData(WheelData* newData, bool isFrontWheel) {
  if (VehicleData) VehicleData->SetWheel(newData, isFrontWheel);
}

void MakeVehicle::SetPartData(PartData* partData, int slot) {
  if (VehicleData) VehicleData->SetPart(partData, slot);
}

void MakeVehicle::ClearPartData(int slotId) {
  if (VehicleData) VehicleData->RemovePartBySlot(slotId);
}

void MakeVehicle::Bounce() {
  if (vehicle != nullptr) vehicle->FakeBounceAll();
}

// Only the shown vehicle goes; the working copy object stays, and a second call finds vehicle null
// and does nothing.
void MakeVehicle::Reset() {
  if (vehicle == nullptr) return;
  vehicle->ClearWheels();
  vehicle->ClearParts();
  if (!engine::IsGone(vehicle->gameObject())) {
    vehicle->gameObject()->SetActive(false);
    engine::Destroy(vehicle->gameObject());
  }
  vehicle = nullptr;
}

void MakeVehicle::SaveMakeChanges(zk::VehicleData* realVehicle) {
  if (realVehicle == nullptr || !VehicleData) return;
  // Having no vehicle on show also counts as no custom paint, so the copy's texture is dropped
  // then too.
  if (!IsCustomPaintJob()) VehicleData->userPaintedTexture.reset();
  realVehicle->CopyBackFrom(*VehicleData, makeData);
}

// Asks the data, whereas IsCustomPaintJob asks which skin is showing; after Vehicle::SwapSkin the
// two can differ.
bool MakeVehicle::IsAlreadyPainted() const {
  return VehicleData && VehicleData->userPaintedTexture != nullptr;
}

bool MakeVehicle::IsCustomPaintJob() const {
  return vehicle != nullptr && vehicle->isUserSkin;
}

bool MakeVehicle::HasFrontWheel() const {
  return vehicle != nullptr && vehicle->frontWheelSlot != nullptr &&
         vehicle->frontWheelSlot->HasWheel();
}

bool MakeVehicle::HasRearWheel() const {
  return vehicle != nullptr && vehicle->rearWheelSlot != nullptr &&
         vehicle->rearWheelSlot->HasWheel();
}

bool MakeVehicle::HasPartAssigned() const {
  return vehicle != nullptr && vehicle->HasPartAssigned();
}

}  // namespace zk
