/*
 * Carries the choices of one scene to the next; just the game mode and the standings go through
 * Visit, the rest is plain run-time state.
 */
#include "game/core/TransitoryLevelData.h"

#include "engine/serial/FieldVisitor.h"
#include "game/results/CupStandings.h"

namespace zk {

void TransitoryLevelData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "selectedGameMode", selectedGameMode);
  engine::Field(v, "cupStandings", cupStandings);
}

bool TransitoryLevelData::IsCupInProgress() const {
  return cupStandings != nullptr && cupStandings->IsCupInProgress();
}

void TransitoryLevelData::ClearAll() {
  selectedVehicle = nullptr;
  selectedWorld = nullptr;
  selectedLevel = nullptr;
  justUnlockedWorld = nullptr;
  justUnlockedLevel = nullptr;
  justUnlockedCup = nullptr;
  isTutorialRace = false;
  // The standings are emptied in place and the pointer kept, so the configured object stays
  // attached.
  if (cupStandings) cupStandings->ClearAll();
}

ENGINE_REGISTER_ASSET(TransitoryLevelData);

}  // namespace zk
