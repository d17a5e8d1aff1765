/*
 * Passes the skeleton and the animation name to a field visitor, skeleton first.
 */
#include "game/workshop/AnimationReference.h"

#include "engine/anim/SkeletonData.h"

namespace zk {

void AnimationReference::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "skeletonData", skeletonData);
  engine::Field(v, "animationName", animationName);
}

}  // namespace zk
