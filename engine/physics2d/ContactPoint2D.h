#pragma once

#include <glm/vec2.hpp>

namespace engine {

// One point of a contact between two colliders; the normal points from the other collider
// towards the one receiving the callback.
struct ContactPoint2D {
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  float separation = 0.0f;
};

}  // namespace engine
