#pragma once

#include <glm/mat4x4.hpp>

namespace engine {

class RenderDevice;
class Skeleton;

// Draws a posed skeleton's parts through the render device: rectangles and ellipses as plain
// colour, parts with a sprite as that sprite's picture.
class SkeletonDrawer {
 public:
  // `skeletonToPixels` maps skeleton space (y up) to target pixels.
  static void Draw(RenderDevice& device, const Skeleton& skeleton,
                   const glm::mat4& skeletonToPixels, float alpha);
};

}  // namespace engine
