/*
 * Creates and destroys the part object in one slot and reports changes to the part station when
 * the scene has one. AssignPart always empties the slot before filling it, and partInstance
 * decides whether the slot counts as occupied. Drag events that land on the slot are handed to the
 * fitted Part, which may in turn call back to empty this slot.
 */
#include "game/vehicle/PartSlot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "game/catalogue/PartData.h"
#include "game/vehicle/IPartStation.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/SceneStations.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PartSlot);

void PartSlot::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "placementIndicator", placementIndicator);
  engine::Field(v, "slotId", slotId);
}

void PartSlot::AssignPart(PartData* newPart, bool isInStation) {
  // Emptying makes the station clear this slot, so it must come before SetPart below; later it
  // would erase the new entry.
  DestroyExistingPart();
  partData = nullptr;
  engine::Template* t =
      newPart != nullptr ? engine::AssetDatabase::GetTemplate(newPart->PartTemplate()) : nullptr;
  // The old part is already gone here, so a missing template leaves an empty slot.
  if (t == nullptr) return;
  // A part that may not turn stays upright on a slanted slot.
  const glm::quat rotation =
      newPart->AllowedToRotate() ? transform()->rotation() : glm::quat(1, 0, 0, 0);
  engine::GameObject* go = engine::Instantiate(t, transform()->position(), rotation, transform());
  if (go == nullptr) return;
  partData = newPart;
  partInstance = go;
  part = go->GetComponent<zk::Part>();
  // The part needs its data to hand itself to another slot when dragged there.
  if (part != nullptr) part->partData = partData;
  if (isInStation) {
    if (auto* station = FindSceneStation<IPartStation>("PartStation"))
      station->SetPart(partData, slotId);
    if (part != nullptr) part->StartAnimating();
  }
  ToggleIndicator(false);
  TogglePartInteractivity(isInStation);
}

void PartSlot::DestroyExistingPart() {
  // An already empty slot returns before the station is told anything.
  if (partInstance == nullptr) return;
  if (!engine::IsGone(partInstance)) {
    partInstance->SetActive(false);
    engine::Destroy(partInstance);
  }
  partInstance = nullptr;
  part = nullptr;
  if (auto* station = FindSceneStation<IPartStation>("PartStation")) station->ClearPart(slotId);
}

void PartSlot::PlayAnimations() {
  if (part != nullptr) part->StartAnimating();
}

void PartSlot::TogglePartInteractivity(bool shouldEnable) {
  if (part != nullptr && part->partCollider != nullptr)
    part->partCollider->SetEnabled(shouldEnable);
}

// Asking for markers on every slot is fine: an occupied one turns its marker off instead.
void PartSlot::ToggleIndicator(bool enable) {
  if (placementIndicator != nullptr) placementIndicator->SetActive(enable && !HasPart());
}

engine::BoxCollider* PartSlot::SlotCollider() const {
  return GetComponent<engine::BoxCollider>();
}

void PartSlot::OnBeginDrag(engine::PointerEventData& e) {
  // Decided once per drag, so switching the part's collider off midway does not cut the drag
  // short.
  forwarding_ = part != nullptr && part->IsInteractable();
  if (forwarding_) part->OnBeginDrag(e);
}

void PartSlot::OnDrag(engine::PointerEventData& e) {
  if (forwarding_ && part != nullptr) part->OnDrag(e);
}

void PartSlot::OnEndDrag(engine::PointerEventData& e) {
  if (!forwarding_ || part == nullptr) return;
  // Cleared before the call, because ending the drag can destroy the part and set the part pointer
  // to null.
  forwarding_ = false;
  part->OnEndDrag(e);
}

}  // namespace zk
