#pragma once

#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class Sprite;
}

namespace zk {

class CupData;
class Inventory;
class VehicleBodyData;
struct Stats;

// A body given away once the player has won each of some cups at least once.
class UnlockableData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(UnlockableData)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<CupData*> requiredCups;
  VehicleBodyData* vehicleBodyToUnlock = nullptr;
  engine::Sprite* unlockSprite = nullptr;

  // Every required cup, in order, has statistics with at least one win; true for no cups. A cup
  // never played (or one that failed to load) counts as not won.
  bool HasWonRequiredCups(const Stats& stats) const;
  // The body is owned.
  bool IsUnlocked(Inventory& inventory) const;
  // The body is not owned yet and every required cup was won. A reward without a body is never
  // due.
  bool CanBeUnlocked(Inventory& inventory, const Stats& stats) const;
  // Gives the body: not a purchase, and reported.
  void Unlock(Inventory& inventory) const;
};

}  // namespace zk
