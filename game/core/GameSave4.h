#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/InventoryDNA.h"
#include "game/core/SeasonalEvents.h"
#include "game/core/Stats.h"
#include "game/core/Unlocks.h"
#include "game/core/VehicleDNA.h"

namespace zk {

// The current save record, the only one written. Members in file order. An empty
// optional is a null member: left out when written, and what an absent or null member reads as.
// A record yielded by SaveStore::LoadSave always has vehicles, unlocks (with both lists),
// inventory (with all five lists), seasonalEvents and stats present (see IsComplete).
struct GameSave4 {
  int saveVersion = 0;                               // "saveVersion": always 4 when written
  std::optional<std::string> selectedLanguage;       // "selectedLanguage"
  bool hasAgreedToTerms = false;                     // "hasAgreedToTerms"
  int selectedVehiclePosition = 0;                   // "selectedVehiclePosition"
  int coinCount = 0;                                 // "coinCount"
  std::int64_t lastLaunchTimestamp = 0;              // "lastLaunchTimestamp": Unix seconds, UTC
  std::optional<std::vector<VehicleDNA>> vehicles;   // "vehicles"
  std::optional<Unlocks> unlocks;                    // "unlocks"
  std::optional<InventoryDNA> inventory;             // "inventory"
  std::optional<zk::SeasonalEvents> seasonalEvents;  // "seasonalEvents"
  std::optional<zk::Stats> stats;                    // "stats"
  // The sound switches; written only when on, so a file with both off reads as it always did.
  bool isMusicMuted = false;  // "isMusicMuted"
  bool isSoundMuted = false;  // "isSoundMuted"

  // Every member that PlayerData::Load and Inventory::Load expect is
  // present: vehicles, unlocks and its two lists, inventory and its five lists, seasonalEvents,
  // stats.
  bool IsComplete() const {
    return vehicles && unlocks && unlocks->unlockedSingleRaceLevels && unlocks->unlockedCups &&
           inventory && inventory->ownedBodies && inventory->ownedWheels &&
           inventory->ownedStickers && inventory->ownedHelmets && inventory->ownedParts &&
           seasonalEvents && stats;
  }

  bool operator==(const GameSave4&) const = default;
};

}  // namespace zk
