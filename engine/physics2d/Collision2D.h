#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics2d/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// What a collision callback receives: `collider` is the other side, `otherCollider` the
// receiver's own collider. Contacts are filled on enter and empty on exit.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  glm::vec2 relativeVelocity{0.0f};  // other's velocity minus ours at the first contact point
  std::vector<ContactPoint2D> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
