/*
 * Visits a surface's friction and bounciness under their field names and registers the asset type.
 */
#include "engine/physics2d/PhysicsMaterial2D.h"

#include "engine/serial/FieldVisitor.h"

namespace engine {

void PhysicsMaterial2D::Visit(FieldVisitor& v) {
  Field(v, "friction", friction);
  Field(v, "bounciness", bounciness);
}

ENGINE_REGISTER_ASSET(PhysicsMaterial2D);

}  // namespace engine
