#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Mathf.h"
#include "engine/physics2d/RaycastHit2D.h"

namespace engine {

class Collider2D;

// Queries and global settings of the 2D physics. Queries see the bodies as of the last step
// (or as built since: new colliders are ready at once); SyncTransforms() also applies objects
// moved by code since then.
class Physics2D {
 public:
  static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;

  static glm::vec2 gravity();
  static void SetGravity(const glm::vec2& value);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // The nearest collider along the ray, or an empty hit. `distance` may be Infinity.
  // A ray that starts inside a collider does not report that collider. A ray without
  // direction reports the colliders under its origin at distance 0 (what a pointer ray of an
  // orthographic camera is in 2D).
  static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction,
                              float distance = Mathf::Infinity,
                              std::uint32_t layerMask = DefaultRaycastLayers);
  // Every collider along the ray once, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                              float distance = Mathf::Infinity,
                                              std::uint32_t layerMask = DefaultRaycastLayers);
  // The same into a caller's buffer (no allocation once it is large enough); returns the count.
  static int RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                        std::uint32_t layerMask, std::vector<RaycastHit2D>& results);
  // The first hit of RaycastAll(origin, direction, distance, layerMask) on a layer in `pickMask`,
  // with the same point and distance to the bit, without collecting and sorting the rest (of
  // two colliders at exactly the same distance, either).
  static RaycastHit2D RaycastAllFirst(const glm::vec2& origin, const glm::vec2& direction,
                                      float distance, std::uint32_t layerMask,
                                      std::uint32_t pickMask);
  static Collider2D* OverlapPoint(const glm::vec2& point,
                                  std::uint32_t layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(const glm::vec2& point,
                                                  std::uint32_t layerMask = DefaultRaycastLayers);
  // The same into `out` (cleared first), for callers asking every frame.
  static int OverlapPointAll(const glm::vec2& point, std::uint32_t layerMask,
                             std::vector<Collider2D*>& out);

  static void SyncTransforms();
  // Substeps the last physics step was cut into.
  static int lastSubsteps();
};

}  // namespace engine
