#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// A ray-cast result; an empty hit (no collider) reads false, with point (0, 0) and distance 0.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  float distance = 0.0f;
  float fraction = 0.0f;  // distance / the ray's length (0 for an unlimited ray)

  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
