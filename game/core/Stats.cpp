/*
 * Turns race and cup events into saved counts and bests, kept in maps under names taken from the
 * assets. The event methods fetch a record with GetOrAdd, so the first event creates it; the Get
 * methods use Find and return a copy, so a query leaves the maps as they were. A null level or cup
 * counts nothing, and a null vehicle leaves just the cup's own record to update.
 */
#include "game/core/Stats.h"

#include "game/core/Counter.h"

#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/LevelData.h"
#include "game/results/RaceResult.h"
#include "game/vehicle/VehicleData.h"

namespace zk {

void VehicleStats::PlayedCup(const CupData* cup) {
  if (cup == nullptr) return;
  CountOne(cupStats.GetOrAdd(cup->CupName()).numPlays);
}

void VehicleStats::WonCup(const CupData* cup) {
  if (cup == nullptr) return;
  CountOne(cupStats.GetOrAdd(cup->CupName()).numWins);
  // Raised by a win but not by a play, and stays up until ViewedStats lowers it.
  hasChanged = true;
}

LevelStats Stats::GetLevelStats(const LevelData* level) const {
  const LevelStats* s = level ? levelStats.Find(level->AssetKey()) : nullptr;
  return s ? *s : LevelStats{};
}

CupStats Stats::GetCupStats(const CupData* cup) const {
  const CupStats* s = cup ? cupStats.Find(cup->CupName()) : nullptr;
  return s ? *s : CupStats{};
}

VehicleStats Stats::GetVehicleStats(const VehicleData* vehicleSlotId) const {
  const VehicleStats* s = vehicleSlotId ? vehicleStats.Find(vehicleSlotId->name()) : nullptr;
  return s ? *s : VehicleStats{};
}

void Stats::SingleRaceStarted(const LevelData* level) {
  if (level == nullptr) return;
  CountOne(levelStats.GetOrAdd(level->AssetKey()).numPlays);
}

zk::NewRecord Stats::ApplyResult(LevelStats& s, const RaceResult& result) {
  CountOne(s.numFinishes);
  zk::NewRecord record;
  if (result.StarCount > s.starCount) {
    s.starCount = result.StarCount;
    record.StarCount = true;
  }
  // Lower is better, and 0 stands for no position on both sides: a result of 0 is ignored, and a
  // stored 0 gives way to any other result. With 3 stored, a 2 is kept and flagged, while a 3 or 4
  // changes nothing.
  if (result.HighestPosition != 0 &&
      (result.HighestPosition < s.highestPosition || s.highestPosition == 0)) {
    s.highestPosition = result.HighestPosition;
    record.HighestPosition = true;
  }
  if (result.FastestTime != 0 && (result.FastestTime < s.fastestTime || s.fastestTime == 0)) {
    s.fastestTime = result.FastestTime;
    record.FastestTime = true;
  }
  if (result.CoinsCollected > s.coinsCollected) {
    s.coinsCollected = result.CoinsCollected;
    record.CoinsCollected = true;
  }
  return record;
}

zk::NewRecord Stats::SingleRaceCompleted(const LevelData* level, const RaceResult& playerResult) {
  // Also clears the previous race's outcome, so NewRecord() does not go on showing it.
  if (level == nullptr) return newRecord = zk::NewRecord{};
  newRecord = ApplyResult(levelStats.GetOrAdd(level->AssetKey()), playerResult);
  return newRecord;
}

void Stats::CupLevelStarted(const CupStandings& standings, const VehicleData* vehicle) {
  const CupData* cup = standings.Cup();
  if (cup == nullptr) return;
  CupStats& c = cupStats.GetOrAdd(cup->CupName());
  VehicleStats* v = vehicle ? &vehicleStats.GetOrAdd(vehicle->name()) : nullptr;
  // A cup of three races runs through indices 0, 1 and 2 and so adds one play, not three.
  if (standings.CurrLevelIndex() <= 0) {
    CountOne(c.numPlays);
    if (v) v->PlayedCup(cup);
  }
}

void Stats::CupLevelCompleted(const CupStandings& standings, const VehicleData* vehicle) {
  const CupData* cup = standings.Cup();
  if (cup == nullptr) return;
  CupStats& c = cupStats.GetOrAdd(cup->CupName());
  VehicleStats* v = vehicle ? &vehicleStats.GetOrAdd(vehicle->name()) : nullptr;
  // Nothing here remembers a win already counted, so a second call on the same finished standings
  // would count it again.
  if (standings.HasCupFinished() && standings.DidPlayerWin()) {
    CountOne(c.numWins);
    if (v) v->WonCup(cup);
  }
}

void Stats::ClearAll() {
  levelStats.clear();
  vehicleStats.clear();
}

}  // namespace zk
