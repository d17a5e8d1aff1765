/*
 * Turns a tagged vehicle's entry into the trigger into a single AddForce call, with PushFor
 * working out the force from the body's velocity or the set direction.
 */
#include "game/race/BoostPad.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/VehicleTag.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(BoostPad);

void BoostPad::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "boostSpeed", boostSpeed);
  engine::Field(v, "AllowOpponents", AllowOpponents);
  engine::Field(v, "SpecificDirection", SpecificDirection);
  engine::Field(v, "Direction", Direction);
  engine::Field(v, "forceMode", forceMode);
}

// Only the heading counts, not the speed: velocity (3, 4) normalises to x 0.6 and gives 1200 at
// boostSpeed 2000. Zero vectors return early because normalising them would divide by zero.
glm::vec2 BoostPad::PushFor(glm::vec2 velocity) const {
  if (SpecificDirection) {
    if (glm::length(Direction) == 0.0f) return {0.0f, 0.0f};
    return glm::normalize(Direction) * boostSpeed;
  }
  if (glm::length(velocity) == 0.0f) return {0.0f, 0.0f};
  return {glm::normalize(velocity).x * boostSpeed, 0.0f};
}

void BoostPad::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!IsVehicleTagged(other, "Player") && !(AllowOpponents && IsVehicleTagged(other, "Opponent")))
    return;
  engine::Rigidbody2D* rb = other->attachedRigidbody();
  if (rb == nullptr) return;
  rb->AddForce(PushFor(rb->velocity()), forceMode);
}

}  // namespace zk
