/*
 * Carries one 3D ray query's result, which tests false as long as collider is null.
 */
#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
