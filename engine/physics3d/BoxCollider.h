#pragma once

#include <glm/vec3.hpp>

#include "engine/physics3d/Collider.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// A box in its object's space (so it turns and scales with the object).
class BoxCollider : public Collider {
 public:
  ENGINE_TYPE_NAME(BoxCollider)
  void Visit(FieldVisitor& v) override;
  std::optional<Hit> Intersect(const Ray& worldRay) const override;

  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

}  // namespace engine
