#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/ForceMode2D.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Rigidbody2D;
}

namespace zk {

// A pad on the track that pushes a vehicle driving over it once: along its travel (horizontal
// only) or in a set direction.
class BoostPad : public engine::Component {
 public:
  ENGINE_TYPE_NAME(BoostPad)
  void Visit(engine::FieldVisitor& v) override;

  float boostSpeed = 2000.0f;
  bool AllowOpponents = false;
  bool SpecificDirection = false;
  glm::vec2 Direction{0.0f, 0.0f};
  engine::ForceMode2D forceMode = engine::ForceMode2D::Force;

  // The push this pad gives a body moving with `velocity`.
  glm::vec2 PushFor(glm::vec2 velocity) const;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace zk
