#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace engine {

// Base of the 3D colliders used for picking. Disabled colliders and those on inactive objects
// are not hit.
class Collider : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  bool isTrigger = false;

  // Distance along the ray (direction of any length is normalised) to where it enters the
  // collider, and the surface normal there; nothing when missed. A ray starting inside hits at 0.
  struct Hit {
    float distance;
    glm::vec3 normal;
  };
  virtual std::optional<Hit> Intersect(const Ray& worldRay) const = 0;

  static const std::vector<Collider*>& All();
};

}  // namespace engine
