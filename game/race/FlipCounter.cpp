#include "game/race/FlipCounter.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FlipCounter);

void FlipCounter::DisplayFlip(glm::vec3 worldPosition, int flipNumber) {
  lastPosition = worldPosition;
  lastFlipNumber = flipNumber;
}

}  // namespace zk
