/*
 * Turns trigger contacts at the finish into race results. A contact is traced from the collider to
 * its vehicle, whose tag decides the case, and then up to the controller that knows the team and
 * the position. Once the race has ended, further contacts are ignored.
 */
#include "game/race/RaceEnd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/OpponentsController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/Vehicle.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceEnd);

namespace {

// The racer's controller sits on the holder above its vehicle.
template <class T>
T* ControllerAbove(const engine::GameObject* vehicle) {
  // The search starts at the parent; a vehicle at the root of the scene has no holder and gives
  // nullptr.
  engine::Transform* parent = vehicle->transform()->parent();
  return parent != nullptr ? parent->gameObject()->GetComponentInParent<T>() : nullptr;
}

}  // namespace

void RaceEnd::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
}

void RaceEnd::OnTriggerEnter2D(engine::Collider2D* other) {
  if (raceInfo == nullptr || other == nullptr || raceInfo->RaceHasEnded()) return;
  // Any of the vehicle's colliders counts (body, wheels, parts); the vehicle carries the tag.
  const auto* vehicle = other->GetComponentInParent<Vehicle>();
  const engine::GameObject* car = vehicle != nullptr ? vehicle->gameObject() : other->gameObject();
  if (car->CompareTag("Player")) {
    if (auto* player = ControllerAbove<VehicleControllerV2>(car))
      raceInfo->CreateResultForTeam(player->Team, true, player->CurrRacePostition);
    // The order matters: the player's own result goes in first, the missing ones are generated
    // next, and the race is closed last.
    raceInfo->GenerateMissingResults(*transform());
    raceInfo->EndRace();
  } else if (car->CompareTag("Opponent")) {
    if (auto* opponent = ControllerAbove<OpponentsController>(car))
      raceInfo->CreateResultForTeam(opponent->Team, false, opponent->CurrRacePostition);
  }
}

}  // namespace zk
