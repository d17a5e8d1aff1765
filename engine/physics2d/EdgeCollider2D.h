#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// An open line of segments that collides on both sides.
class EdgeCollider2D : public Collider2D {
 public:
  ENGINE_TYPE_NAME(EdgeCollider2D)
  void Visit(FieldVisitor& v) override;
  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);

 protected:
  void CreateShapes(const Affine2D& toBody) override;

 private:
  std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace engine
