/*
 * Casts a ray down from the parent each frame and eases this object's world position toward the
 * hit point.
 */
#include "game/race/FindGround.h"

#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/serial/FieldVisitor.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FindGround);

void FindGround::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "maxDistance", maxDistance);
  engine::Field(v, "lerpRate", lerpRate);
  engine::Field(v, "groundMask", groundMask);
}

void FindGround::Update() {
  engine::Transform* parent = transform()->parent();
  if (parent == nullptr) return;
  const glm::vec3 p = parent->position();
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast({p.x, p.y}, {0.0f, -1.0f}, maxDistance, groundMask);
  // With no ground in reach the object heads for the point maxDistance below the parent.
  const float distance = hit ? hit.distance : maxDistance;
  const glm::vec3 target{p.x, p.y - distance, p.z};
  // At 60 frames a second and a rate of 2, each frame closes about 1/30 of the gap. The clamp
  // keeps a long frame from overshooting.
  const float t = glm::clamp(engine::Time::deltaTime() * lerpRate, 0.0f, 1.0f);
  transform()->SetPosition(glm::mix(transform()->position(), target, t));
}

}  // namespace zk
