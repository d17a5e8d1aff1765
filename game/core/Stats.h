#pragma once

#include "game/core/CupStats.h"
#include "game/core/LevelDNA.h"
#include "game/core/LevelStats.h"
#include "game/core/OrderedMap.h"
#include "game/core/VehicleStats.h"
#include "game/results/NewRecord.h"

namespace zk {

class CupData;
class CupStandings;
class LevelData;
class VehicleData;
struct RaceResult;

// Play statistics, kept inside the player's progress and saved with it. Only single races
// update level statistics; cup races count in the cup and vehicle records.
struct Stats {
  OrderedMap<LevelStats> levelStats;      // "levelStats": level name → LevelStats
  OrderedMap<CupStats> cupStats;          // "cupStats": cupName → CupStats
  OrderedMap<VehicleStats> vehicleStats;  // "vehicleStats": vehicle slot name → VehicleStats

  // The stored record, or a fresh zero one that is not stored.
  LevelStats GetLevelStats(const LevelData* level) const;
  CupStats GetCupStats(const CupData* cup) const;
  VehicleStats GetVehicleStats(const VehicleData* vehicleSlotId) const;

  void SingleRaceStarted(const LevelData* level);
  // Counts the finish and keeps every best the result beats; returns (and keeps as NewRecord)
  // which ones it beat.
  zk::NewRecord SingleRaceCompleted(const LevelData* level, const RaceResult& playerResult);
  void CupLevelStarted(const CupStandings& standings, const VehicleData* vehicle);
  void CupLevelCompleted(const CupStandings& standings, const VehicleData* vehicle);
  // The player's reset: level and vehicle statistics go, cup statistics stay.
  void ClearAll();

  // The outcome of the last finished single race; never saved.
  const zk::NewRecord& NewRecord() const { return newRecord; }

  // Applies a finished race's result to a level's statistics.
  static zk::NewRecord ApplyResult(LevelStats& stats, const RaceResult& result);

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

  // The saved record: NewRecord is not part of it.
  bool operator==(const Stats& o) const {
    return levelStats == o.levelStats && cupStats == o.cupStats && vehicleStats == o.vehicleStats;
  }

 private:
  zk::NewRecord newRecord;
};

}  // namespace zk
