#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/core/SingletonMB.h"

namespace zk {

// Reports states, actions and milestones to the analytics service.
// Long-lived service; for now it only takes its place in the boot order and the scene data.
class AnalyticsManager : public SingletonMB<AnalyticsManager> {
 public:
  ENGINE_TYPE_NAME(AnalyticsManager)
};

}  // namespace zk
