#pragma once

#include "game/core/CupStats.h"
#include "game/core/OrderedMap.h"

namespace zk {

class CupData;

// One vehicle slot's own cup statistics.
struct VehicleStats {
  OrderedMap<CupStats> cupStats;  // "cupStats": cupName → CupStats; constructed empty
  bool hasChanged = false;        // "hasChanged": a cup win not yet shown to the player

  // A first race of the cup: its plays + 1 (its record created if absent).
  void PlayedCup(const CupData* cup);
  // A cup win: its wins + 1, and a change to show.
  void WonCup(const CupData* cup);
  // The player has seen this vehicle's cup record.
  void ViewedStats() { hasChanged = false; }

  bool operator==(const VehicleStats&) const = default;
};

}  // namespace zk
