#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;

// How world objects take part in pointer events without the UI knowing about physics: a
// physics module registers a function that lists the objects whose colliders lie under a
// screen point for a camera, nearest first (a result's gameObject, worldPosition, distance).
// The event system asks every registered function for every enabled screen camera, highest
// depth first, after the UI canvases.
class WorldRaycasters {
 public:
  using Fn =
      std::function<void(const Camera& camera, glm::vec2 screen, std::vector<RaycastResult>& out)>;
  // Returns a handle for Unregister.
  static int Register(Fn fn);
  static void Unregister(int handle);
  static void RaycastAll(const Camera& camera, glm::vec2 screen, std::vector<RaycastResult>& out);
};

}  // namespace engine
