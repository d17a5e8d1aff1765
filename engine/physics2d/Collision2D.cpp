/*
 * Reaches the other side's object and transform through `collider`, giving null when it is unset,
 * as in trigger events.
 */
#include "engine/physics2d/Collision2D.h"

#include "engine/physics2d/Collider2D.h"

namespace engine {

GameObject* Collision2D::gameObject() const {
  return collider ? collider->gameObject() : nullptr;
}
Transform* Collision2D::transform() const {
  return collider ? collider->transform() : nullptr;
}

}  // namespace engine
