#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Transform;
}

namespace zk {

// The flip-coin reward on the player's controller: coins appear for each flip in the air and are
// collected on a good landing or scattered on a bad one. The coins themselves come with the
// pickups; this keeps the state the driving model moves along.
class FlipCoinCollect : public engine::Component {
 public:
  ENGINE_TYPE_NAME(FlipCoinCollect)

  virtual void FlipComplete(engine::Transform* vehicle, int flips);
  virtual void LandingComplete();
  virtual void LandingFailed();

  // Coins shown for flips not yet landed.
  int PendingFlips() const { return pendingFlips; }

 private:
  int pendingFlips = 0;
};

}  // namespace zk
