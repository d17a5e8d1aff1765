#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Camera;
class Canvas;
class GameObject;

// One object under a screen point; results come topmost first.
struct RaycastResult {
  GameObject* gameObject = nullptr;
  const Camera* camera = nullptr;  // the camera the point went through (nullptr: overlay)
  Canvas* canvas = nullptr;        // UI hits only
  glm::vec3 worldPosition{0.0f};
  float distance = 0.0f;
  bool isValid() const { return gameObject != nullptr; }
};

}  // namespace engine
