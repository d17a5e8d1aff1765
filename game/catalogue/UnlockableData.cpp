/*
 * Decides whether a body reward is due and hands it over. CanBeUnlocked combines ownership from
 * the inventory with cup wins from the statistics, while Unlock only adds the body.
 */
#include "game/catalogue/UnlockableData.h"

#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/core/Stats.h"
#include "game/results/CupData.h"

namespace zk {

ENGINE_REGISTER_ASSET(UnlockableData);

void UnlockableData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "requiredCups", requiredCups);
  engine::Field(v, "vehicleBodyToUnlock", vehicleBodyToUnlock);
  engine::Field(v, "unlockSprite", unlockSprite);
}

bool UnlockableData::HasWonRequiredCups(const Stats& stats) const {
  for (const CupData* cup : requiredCups) {
    // An empty entry blocks the reward; skipping it would make the body easier to win.
    if (cup == nullptr) return false;
    if (stats.GetCupStats(cup).numWins < 1) return false;
  }
  return true;
}

bool UnlockableData::IsUnlocked(Inventory& inventory) const {
  return inventory.CheckForItem(vehicleBodyToUnlock);
}

bool UnlockableData::CanBeUnlocked(Inventory& inventory, const Stats& stats) const {
  if (vehicleBodyToUnlock == nullptr || IsUnlocked(inventory)) return false;
  return HasWonRequiredCups(stats);
}

// Checks neither wins nor ownership, so callers ask CanBeUnlocked beforehand.
void UnlockableData::Unlock(Inventory& inventory) const {
  inventory.AddToInventory(vehicleBodyToUnlock, false, false);
}

}  // namespace zk
