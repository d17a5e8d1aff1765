#pragma once

#include <string>

#include "engine/serial/FieldVisitor.h"

namespace engine {
class SkeletonData;
}

namespace zk {

// One animation of a character's skeleton, by the skeleton and the animation's name.
struct AnimationReference {
  engine::SkeletonData* skeletonData = nullptr;
  std::string animationName;

  void Visit(engine::FieldVisitor& v);
};

}  // namespace zk
