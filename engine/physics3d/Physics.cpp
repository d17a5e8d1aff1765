/*
 * Answers ray queries by testing every enabled collider in turn, with no spatial index, so the
 * cost grows with their number. Raycast takes the first entry of RaycastAll's sorted list and
 * saves no work over it.
 */
#include "engine/physics3d/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics3d/Collider.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  const float len = glm::length(ray.direction);
  // Written as a negated comparison so that a NaN length is rejected too; an infinite maxDistance
  // is allowed.
  if (!(len > 1e-12f) || !std::isfinite(len) || std::isnan(maxDistance) || maxDistance < 0.0f)
    return out;
  const glm::vec3 dir = ray.direction / len;
  for (Collider* c : Collider::All()) {
    if (!c->isActiveAndEnabled() || (c->isTrigger && !hitTriggers)) continue;
    // Masking with 31 keeps the shift inside 32 bits, as a larger shift would be undefined.
    if ((layerMask & (1u << (c->gameObject()->layer() & 31))) == 0) continue;
    auto hit = c->Intersect(ray);
    if (!hit || hit->distance > maxDistance) continue;
    out.push_back({c, ray.origin + dir * hit->distance, hit->normal, hit->distance});
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return out;
}

RaycastHit Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                            bool hitTriggers) {
  auto all = RaycastAll(ray, maxDistance, layerMask, hitTriggers);
  // A miss returns a default-constructed RaycastHit.
  return all.empty() ? RaycastHit{} : all.front();
}

}  // namespace engine
