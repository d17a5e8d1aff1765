/*
 * Fits and removes the wheels of one axle. AssignWheel clears the old pair, instantiates the
 * item's template at the slot, then AddOppositeWheel makes a second copy at oppositePosition. Both
 * wheels are entered in the vehicle's shared wheels list, and DestroyWheel takes them out again,
 * so that list and the slot's pointers have to change together.
 */
#include "game/vehicle/WheelSlot.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "game/catalogue/WheelData.h"
#include "game/vehicle/IWheelStation.h"
#include "game/vehicle/SceneStations.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/Wheel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WheelSlot);

namespace {

// The wheel template's copy under `parent`; in the workshop at its world place, unturned.
engine::GameObject* CreateWheelObject(const WheelData* item, engine::Transform* parent,
                                      bool isInStation) {
  if (item == nullptr || parent == nullptr) return nullptr;
  engine::Template* t = engine::AssetDatabase::GetTemplate(item->WheelAsset());
  if (t == nullptr) return nullptr;
  engine::GameObject* go =
      isInStation ? engine::Instantiate(t, parent->position(), glm::quat(1, 0, 0, 0), parent)
                  : engine::Instantiate(t, parent);
  if (go == nullptr) return nullptr;
  go->transform()->SetLocalPosition({0, 0, 0});
  // Callers use the Wheel without checking it, so a template lacking one on its root is discarded
  // here.
  if (go->GetComponent<Wheel>() == nullptr) {
    engine::Destroy(go);
    return nullptr;
  }
  return go;
}

}  // namespace

void WheelSlot::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "placementIndicator", placementIndicator);
  engine::Field(v, "isFrontWheel", isFrontWheel);
  engine::Field(v, "oppositePosition", oppositePosition);
}

void WheelSlot::Awake() {
  // A vehicle set earlier through AssignVehicle is kept.
  if (vehicle == nullptr) vehicle = GetComponentInParent<Vehicle>();
}

void WheelSlot::AssignWheel(WheelData* newWheel, bool isInStation) {
  // Comes first so that HasWheel is false if the new wheel can't be made; otherwise
  // SetIndicator(true) below would keep the marker hidden.
  ClearWheel();
  wheelItem = newWheel;
  engine::GameObject* go = CreateWheelObject(newWheel, transform(), isInStation);
  if (go == nullptr) {
    SetIndicator(true);
    return;
  }
  wheelGO = go;
  wheel = go->GetComponent<Wheel>();
  // The wheel stands at local zero until now, so Setup's positionOffset counts from the slot
  // itself.
  wheel->Setup(false);
  if (vehicle != nullptr) vehicle->wheels.push_back(wheel);
  if (isInStation) {
    station = FindSceneStation<IWheelStation>("WheelStation");
    // The station hears only of a wheel that was really created.
    if (station != nullptr) station->SetWheel(wheelItem, isFrontWheel);
  }
  AddOppositeWheel(isInStation);
  SetIndicator(false);
}

void WheelSlot::AddOppositeWheel(bool isInStation) {
  // Removing the old copy first lets this be called by itself without leaving two. If the new copy
  // can't be made, for instance because oppositePosition is null, the near wheel stays fitted
  // alone.
  DestroyWheel(wheelOppositeGO, wheelOpposite);
  wheelOppositeGO = nullptr;
  wheelOpposite = nullptr;
  engine::GameObject* go = CreateWheelObject(wheelItem, oppositePosition, isInStation);
  if (go == nullptr) return;
  // Behind the body, whatever the template says.
  if (auto* r = go->GetComponentInChildren<engine::Renderer>(true))
    r->sortingOrder = kOppositeSortingOrder;
  wheelOppositeGO = go;
  wheelOpposite = go->GetComponent<Wheel>();
  wheelOpposite->Setup(true);
  if (vehicle != nullptr) vehicle->wheels.push_back(wheelOpposite);
}

// wheelItem and the marker are left as they are; a caller that wants the marker back calls
// SetIndicator(true) afterwards.
void WheelSlot::ClearWheel() {
  DestroyWheel(wheelGO, wheel);
  DestroyWheel(wheelOppositeGO, wheelOpposite);
  wheelGO = nullptr;
  wheel = nullptr;
  wheelOppositeGO = nullptr;
  wheelOpposite = nullptr;
}

void WheelSlot::DestroyWheel(engine::GameObject* go, Wheel* w) {
  if (w != nullptr && vehicle != nullptr) {
    auto& list = vehicle->wheels;
    // Unlisted before the object is destroyed, so code walking the vehicle's wheels doesn't meet a
    // dead pointer.
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
  }
  if (go != nullptr && !engine::IsGone(go)) {
    // Out of the tree at once, so that renderers, colliders and queries of this frame no longer
    // see the old wheel.
    go->SetActive(false);
    engine::Destroy(go);
  }
}

void WheelSlot::SetIndicator(bool enable) {
  if (placementIndicator != nullptr) placementIndicator->SetActive(enable && !HasWheel());
}

// Belongs before any wheel is fitted: wheels are listed with, and later removed from, whichever
// vehicle is held at that moment.
void WheelSlot::AssignVehicle(Vehicle* v) {
  vehicle = v;
}

engine::BoxCollider* WheelSlot::SlotCollider() const {
  return GetComponent<engine::BoxCollider>();
}

}  // namespace zk
