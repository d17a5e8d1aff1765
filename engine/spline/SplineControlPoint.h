#pragma once

#include <glm/vec3.hpp>

#include "engine/serial/FieldVisitor.h"

namespace engine {

// A point of a spline with its two tangents, relative to the point.
struct SplineControlPoint {
  glm::vec3 position{0.0f};
  glm::vec3 leftTangent{0.0f};
  glm::vec3 rightTangent{0.0f};

  void Visit(FieldVisitor& v) {
    Field(v, "position", position);
    Field(v, "leftTangent", leftTangent);
    Field(v, "rightTangent", rightTangent);
  }
};

}  // namespace engine
