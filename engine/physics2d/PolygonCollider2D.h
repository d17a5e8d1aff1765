#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// A filled polygon of any number of points (either winding, not self-intersecting); it is
// cut into convex pieces for the solver. Points closer than the solver's tolerance are merged.
class PolygonCollider2D : public Collider2D {
 public:
  ENGINE_TYPE_NAME(PolygonCollider2D)
  void Visit(FieldVisitor& v) override;
  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

 protected:
  void CreateShapes(const Affine2D& toBody) override;

 private:
  std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
