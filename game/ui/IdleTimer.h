#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Notices when the player has not touched the screen for a while.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class IdleTimer : public SingletonMB<IdleTimer> {
 public:
  ENGINE_TYPE_NAME(IdleTimer)
};

}  // namespace zk
