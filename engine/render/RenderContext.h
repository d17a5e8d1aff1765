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

  glm::vec2 ToPixels(const glm::vec3& world) const {
    const glm::vec4 p = worldToPixels * glm::vec4(world, 1.0f);
    return {p.x, p.y};
  }
};

}  // namespace engine
