#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/RenderContext.h"

namespace engine {

// A canvas pass's drawing state: world to pixels, the product of the enclosing group alphas.
struct UIDrawContext {
  RenderDevice& device;
  glm::mat4 worldToPixels{1.0f};
  float alpha = 1.0f;
};

}  // namespace engine
