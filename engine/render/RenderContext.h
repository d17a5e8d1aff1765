#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RenderDevice;
class Camera;

// What a renderer needs to draw itself: the device and the mapping from world space to the
// pixels of the current target (y down).
struct RenderContext {
  RenderDevice& device;
  glm::mat4 worldToPixels{1.0f};
  const Camera* camera = nullptr;
  float alpha = 1.0f;
  // The world rectangle (x, y) the camera sees; geometry wholly outside it need not be drawn.
  glm::vec2 viewMin{-1e30f};
  glm::vec2 viewMax{1e30f};

  bool Visible(const glm::vec2& min, const glm::vec2& max) const {
    return max.x >= viewMin.x && min.x <= viewMax.x && max.y >= viewMin.y && min.y <= viewMax.y;
  }

  glm::vec2 ToPixels(const glm::vec3& world) const {
    const glm::vec4 p = worldToPixels * glm::vec4(world, 1.0f);
    return {p.x, p.y};
  }
};

}  // namespace engine
