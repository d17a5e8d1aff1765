/*
 * Holds the defaults shared by racers: the contact handler does nothing, the body is looked up in
 * the hierarchy, and the race position is simply stored.
 */
#include "game/race/BaseVehicleController.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(BaseVehicleController);

void BaseVehicleController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "Team", Team);
  engine::Field(v, "CurrRacePostition", CurrRacePostition);
}

void BaseVehicleController::OnVehicleTrigger(engine::Collider2D*) {}

engine::Rigidbody2D* BaseVehicleController::vRB() {
  return GetComponentInChildren<engine::Rigidbody2D>(true);
}

void BaseVehicleController::SetCurrentPosition(int position, int, int) {
  CurrRacePostition = position;
}

// Asks the virtual vRB on each call, so an override there also changes the position measured here.
float BaseVehicleController::TrackX() {
  if (engine::Rigidbody2D* rb = vRB()) return rb->position().x;
  return transform()->position().x;
}

}  // namespace zk
