#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Rewarded and house ads, with the child-directed request settings.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class AdManager : public SingletonMB<AdManager> {
 public:
  ENGINE_TYPE_NAME(AdManager)
};

}  // namespace zk
