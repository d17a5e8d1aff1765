#pragma once

#include <glm/vec3.hpp>

namespace engine {

// What a virtual camera asks of the real one.
struct CameraState {
  glm::vec3 position{0.0f, 0.0f, -10.0f};
  float orthographicSize = 10.0f;

  static CameraState Lerp(const CameraState& a, const CameraState& b, float t) {
    return {a.position + (b.position - a.position) * t,
            a.orthographicSize + (b.orthographicSize - a.orthographicSize) * t};
  }
};

}  // namespace engine
