#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Remote settings and the in-game web pages' configuration.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class RemoteConfigManager : public SingletonMB<RemoteConfigManager> {
 public:
  ENGINE_TYPE_NAME(RemoteConfigManager)
};

}  // namespace zk
