#pragma once

#include "game/core/CupStats.h"
#include "game/core/LevelDNA.h"
#include "game/core/LevelStats.h"
#include "game/core/OrderedMap.h"
#include "game/core/VehicleStats.h"

namespace zk {

// Play statistics. The bookkeeping operations of (GetLevelStats,
// SingleRaceStarted, NewRecord, …) belong to the player's progress and may be added here; the
// record's NewRecord is never written.
struct Stats {
  OrderedMap<LevelStats> levelStats;      // "levelStats": level name → LevelStats
  OrderedMap<CupStats> cupStats;          // "cupStats": cupName → CupStats
  OrderedMap<VehicleStats> vehicleStats;  // "vehicleStats": vehicle slot name → VehicleStats

  // The statistics step of the v2 → v3 migration: for each entry of an old "results"
  // map, in the map's order, the LevelStats under the level name (created if absent) gets
  // starCount, highestPosition, fastestTime, coinsCollected from the entry, and numPlays =
  // numFinishes = levelCompleteCount. Locked levels count too.
  void LoadOldStats(const OrderedMap<LevelDNA>& results) {
    for (const auto& [name, old] : results) {
      LevelStats& s = levelStats.GetOrAdd(name);
      s.starCount = old.StarCount;
      s.highestPosition = old.HighestPosition;
      s.fastestTime = old.FastestTime;
      s.coinsCollected = old.CoinsCollected;
      s.numPlays = old.levelCompleteCount;
      s.numFinishes = old.levelCompleteCount;
    }
  }

  bool operator==(const Stats&) const = default;
};

}  // namespace zk
