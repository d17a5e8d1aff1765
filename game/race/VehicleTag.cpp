/*
 * Matches a tag against a collider directly, then against its body.
 */
#include "game/race/VehicleTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace zk {

bool IsVehicleTagged(engine::Collider2D* other, std::string_view tag) {
  // Both tests must precede the first use of the collider.
  if (other == nullptr || engine::IsGone(other)) return false;
  if (other->gameObject()->CompareTag(tag)) return true;
  engine::Rigidbody2D* rb = other->attachedRigidbody();
  // No attached body means no match.
  return rb != nullptr && rb->gameObject()->CompareTag(tag);
}

}  // namespace zk
