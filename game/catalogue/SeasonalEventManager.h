#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// The seasonal events: which event runs now and what its shop offers.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class SeasonalEventManager : public SingletonMB<SeasonalEventManager> {
 public:
  ENGINE_TYPE_NAME(SeasonalEventManager)
};

}  // namespace zk
