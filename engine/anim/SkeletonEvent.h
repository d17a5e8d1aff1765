#pragma once

#include <string>

namespace engine {

// A named moment of an animation as it fires (sound cues, footsteps).
struct SkeletonEvent {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

}  // namespace engine
