#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class Canvas;
class RenderDevice;

// Walks a canvas's tree in sibling order: drawing (later siblings on top) and pointer ray casts
// (topmost first), with group alphas and rectangle masks applied.
class CanvasPass {
 public:
  // `through`: the camera a world-space canvas is seen through (nullptr: the canvas's own).
  static void Draw(Canvas& canvas, RenderDevice& device, const Camera* through = nullptr);
  // Appends the graphics under the point, topmost first.
  static void Raycast(Canvas& canvas, glm::vec2 screen, std::vector<RaycastResult>& out);
  // Draws the screen-space canvases that belong with `camera` (nullptr: the overlay ones).
  static void DrawScreenCanvases(RenderDevice& device, const Camera* camera);
  // Graphics left out so far because their rectangle lay wholly off the target or its mask.
  static std::uint64_t graphicsCulled();
};

}  // namespace engine
