/*
 * Keeps a weighted list of transforms and derives a centre and a box from it on request. Nothing
 * is cached, so the results follow the members' current positions, and a caller of Center need not
 * wait for LateUpdate to move the group's object. A member counts only if its reference holds and
 * its weight is above zero.
 */
#include "engine/camera/CameraTargetGroup.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CameraTargetGroup);

void CameraTargetGroup::Target::Visit(FieldVisitor& v) {
  Field(v, "target", target);
  Field(v, "weight", weight);
  Field(v, "radius", radius);
}

void CameraTargetGroup::Visit(FieldVisitor& v) {
  Field(v, "targets", targets);
}

void CameraTargetGroup::AddMember(Transform* t, float weight, float radius) {
  if (t == nullptr) return;
  // Adding a member twice updates its entry, so a transform is not weighted double.
  if (int i = FindMember(t); i >= 0) {
    targets[i].weight = weight;
    targets[i].radius = radius;
    return;
  }
  targets.push_back({Ref<Transform>(t), weight, radius});
}

void CameraTargetGroup::RemoveMember(Transform* t) {
  // Null matches entries whose reference yields null, so passing it removes those.
  std::erase_if(targets, [t](const Target& m) { return m.target.get() == t; });
}

int CameraTargetGroup::FindMember(const Transform* t) const {
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i].target.get() == t) return static_cast<int>(i);
  return -1;
}

bool CameraTargetGroup::IsEmpty() const {
  for (const Target& m : targets)
    if (m.target && m.weight > 0.0f) return false;
  return true;
}

glm::vec3 CameraTargetGroup::Center() const {
  glm::vec3 sum(0.0f);
  float w = 0.0f;
  for (const Target& m : targets) {
    // The negated test also skips a weight that is not a number.
    if (!m.target || !(m.weight > 0.0f)) continue;
    // Weights 1 and 3 at x 0 and 8 give 24 / 4 = 6.
    sum += m.target->position() * m.weight;
    w += m.weight;
  }
  return w > 0.0f ? sum / w : transform()->position();
}

glm::vec3 CameraTargetGroup::BoundsMin() const {
  // Without this an empty group would return the infinite starting corner.
  if (IsEmpty()) return transform()->position();
  glm::vec3 lo(INFINITY);
  for (const Target& m : targets)
    if (m.target && m.weight > 0.0f) lo = glm::min(lo, m.target->position() - glm::vec3(m.radius));
  return lo;
}

glm::vec3 CameraTargetGroup::BoundsMax() const {
  if (IsEmpty()) return transform()->position();
  glm::vec3 hi(-INFINITY);
  for (const Target& m : targets)
    if (m.target && m.weight > 0.0f) hi = glm::max(hi, m.target->position() + glm::vec3(m.radius));
  return hi;
}

void CameraTargetGroup::LateUpdate() {
  if (!IsEmpty()) transform()->SetPosition(Center());
}

}  // namespace engine
