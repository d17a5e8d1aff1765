#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/render/Ray.h"

namespace engine {

// 3D ray queries against the picking colliders (drag and drop onto slots).
class Physics {
 public:
  static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
  static RaycastHit Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                            std::uint32_t layerMask = DefaultRaycastLayers,
                            bool hitTriggers = true);
  // Every collider on the ray, nearest first (ties in the order the colliders were enabled).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            std::uint32_t layerMask = DefaultRaycastLayers,
                                            bool hitTriggers = true);
};

}  // namespace engine
