#pragma once

#include "game/core/CupStats.h"
#include "game/core/OrderedMap.h"

namespace zk {

// One vehicle slot's own cup statistics (the bookkeeping lives with the player data).
struct VehicleStats {
  OrderedMap<CupStats> cupStats;  // "cupStats": cupName → CupStats; constructed empty
  bool hasChanged = false;        // "hasChanged": a cup win not yet shown to the player

  bool operator==(const VehicleStats&) const = default;
};

}  // namespace zk
