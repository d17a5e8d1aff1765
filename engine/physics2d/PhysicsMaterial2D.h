#pragma once

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Surface of a collider: friction and bounciness, shared by name
// (assets/data/PhysicsMaterial2D/<Name>.json).
class PhysicsMaterial2D : public DataAsset {
 public:
  ENGINE_TYPE_NAME(PhysicsMaterial2D)
  void Visit(FieldVisitor& v) override;

  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine
