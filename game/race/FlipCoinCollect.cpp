#include "game/race/FlipCoinCollect.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(FlipCoinCollect);

void FlipCoinCollect::FlipComplete(engine::Transform*, int flips) {
  pendingFlips = flips;
}

void FlipCoinCollect::LandingComplete() {
  pendingFlips = 0;
}

void FlipCoinCollect::LandingFailed() {
  pendingFlips = 0;
}

}  // namespace zk
