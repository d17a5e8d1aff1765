#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {

// Clips the UI subtree to this rectangle's screen bounds (drawing and pointer events).
class RectMask2D : public Component {
 public:
  ENGINE_TYPE_NAME(RectMask2D)
};

}  // namespace engine
