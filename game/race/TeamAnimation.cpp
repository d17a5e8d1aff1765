/*
 * Picks the team's animation on track 0 from the car's motion, with boosting taking precedence
 * over slowing down. When no case applies, the current animation is left alone.
 */
#include "game/race/TeamAnimation.h"

#include <glm/geometric.hpp>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Ref.h"

namespace zk {

void PlayTeamAnimation(engine::SkeletonAnimation* teamAnimation, glm::vec2 velocity,
                       glm::vec2 acceleration, bool isBoosting) {
  if (teamAnimation == nullptr || engine::IsGone(teamAnimation)) return;
  engine::AnimationState* state = teamAnimation->animationState();
  if (state == nullptr) return;
  const engine::TrackEntry* current = state->GetCurrent(0);
  auto playing = [current](const char* name) {
    return current != nullptr && current->animationName() == name;
  };
  const char* oneShot = nullptr;
  if (acceleration.x > 0.1f || isBoosting)
    oneShot = "accelerate";
  else if (acceleration.x < -0.1f)
    oneShot = "decelerate";
  if (oneShot != nullptr) {
    // Checking the current name first lets a one-shot run on instead of restarting at every call.
    if (!playing(oneShot)) state->SetAnimation(0, oneShot, false);
  } else if (glm::dot(velocity, velocity) < 0.1f && !playing("idle")) {
    state->SetAnimation(0, "idle", true);
  }
}

}  // namespace zk
