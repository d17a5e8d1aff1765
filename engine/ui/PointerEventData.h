#pragma once

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// The state of one pointer (a finger, or the mouse as id -1) passed to every pointer handler.
// Positions are screen pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = -1;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
  Ref<GameObject> rawPointerPress;  // the object under the press
  Ref<GameObject> pointerDrag;      // the object receiving drag events
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;
  bool pressed = false;
  // Set by a handler to stop the event from going further up the hierarchy (unused by the
  // dispatch of single events, kept for handlers that forward events themselves).
  bool used = false;
  const Camera* pressEventCamera() const { return pointerPressRaycast.camera; }
  const Camera* enterEventCamera() const { return pointerCurrentRaycast.camera; }
};

}  // namespace engine
