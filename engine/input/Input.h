#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// Touches and mouse as game code reads them each frame. A touch is reported Began in its first
// frame, Moved or Stationary while held, Ended (or Canceled) in the frame it lifts and then
// disappears. The first finger also drives mouse button 0, as phones report it.
class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // a default touch outside the range
  static const std::vector<Touch>& touches();
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static glm::vec3 mousePosition();
  static bool mousePresent();
  // Pressed this frame (auto-repeat ignored).
  static bool GetKeyDown(KeyCode key);

  // Frame-loop side (the input system and tests).
  static void BeginFrame();
  static void Apply(const InputEvent& e);
  static void Reset();
};

}  // namespace engine
