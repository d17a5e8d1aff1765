#pragma once

#include <vector>

namespace engine {

// The animated offsets of every part of a skeleton, blended from its tracks.
struct SkeletonPose {
  struct PartPose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, alpha = 1;
  };
  std::vector<PartPose> parts;
};

}  // namespace engine
