/*
 * Finds where a ray enters a box that may be turned and scaled. The ray is mapped into the
 * object's space and cut against three pairs of faces; the face entered last gives the distance
 * and normal.
 */
#include "engine/physics3d/BoxCollider.h"

#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/serial/FieldVisitor.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  Field(v, "center", center);
  Field(v, "size", size);
}

std::optional<Collider::Hit> BoxCollider::Intersect(const Ray& ray) const {
  const float len = glm::length(ray.direction);
  if (!(len > 1e-12f) || !std::isfinite(len)) return std::nullopt;
  const glm::mat4& toWorld = transform()->localToWorldMatrix();
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::vec3 dirW = ray.direction / len;
  // Slab test in the box's space; t stays a world distance because the direction is mapped
  // without renormalising.
  const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f)) - center;
  const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dirW, 0.0f));
  const glm::vec3 h = glm::abs(size) * 0.5f;
  float tMin = -INFINITY, tMax = INFINITY;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces, the ray either starts outside them and misses or gets no bound from
    // this axis; dividing would be unstable.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
      continue;
    }
    // With h = 1, o = -3 and d = 1, t1 is 2 and t2 is 4: entry through the negative face, so the
    // sign stays -1.
    float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tMin) {
      tMin = t1;
      axis = i;
      sign = s;
    }
    tMax = std::fmin(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  if (tMax < 0.0f) return std::nullopt;
  // Starting inside, there is no entry face ahead, so the normal simply faces back along the ray.
  if (tMin < 0.0f || axis < 0) return Hit{0.0f, -dirW};
  glm::vec3 nLocal(0.0f);
  nLocal[axis] = sign;
  // The inverse transpose keeps normals perpendicular to the faces under uneven scale.
  const glm::mat3 normalMat = glm::transpose(glm::mat3(toLocal));
  return Hit{tMin, glm::normalize(normalMat * nLocal)};
}

}  // namespace engine
