/*
 * Maintains the shared list of enabled colliders that ray queries walk; the destructor also
 * erases, so no dangling pointer stays behind.
 */
#include "engine/physics3d/Collider.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"

namespace engine {

namespace {
std::vector<Collider*>& Registry() {
  static std::vector<Collider*> all;
  return all;
}
}  // namespace

// This is the live list, so enabling or disabling colliders while looping over it can invalidate
// the iterators.
const std::vector<Collider*>& Collider::All() {
  return Registry();
}

Collider::~Collider() {
  std::erase(Registry(), this);
}

void Collider::Visit(FieldVisitor& v) {
  Field(v, "isTrigger", isTrigger);
}

void Collider::OnEnable() {
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end())
    Registry().push_back(this);
}

void Collider::OnDisable() {
  std::erase(Registry(), this);
}

}  // namespace engine
