#pragma once

#include <glm/vec2.hpp>

namespace engine {
class SkeletonAnimation;
}

namespace zk {

// The seated team reacts to the car: "accelerate" while speeding up or boosting, "decelerate"
// while slowing, "idle" (looped) once the car stands; shared by the player's and the opponents'
// controllers.
void PlayTeamAnimation(engine::SkeletonAnimation* teamAnimation, glm::vec2 velocity,
                       glm::vec2 acceleration, bool isBoosting);

}  // namespace zk
