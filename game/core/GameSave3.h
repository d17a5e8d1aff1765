/*
 * Plain record for the third save layout, where unlocks and statistics stand in place of version
 * 2's per-level results map.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/InventoryDNA.h"
#include "game/core/Stats.h"
#include "game/core/Unlocks.h"
#include "game/core/VehicleDNA.h"

namespace zk {

// Save version 3, read only: the members of GameSave4 without "seasonalEvents".
struct GameSave3 {
  int saveVersion = 0;
  std::optional<std::string> selectedLanguage;
  bool hasAgreedToTerms = false;
  int selectedVehiclePosition = 0;
  int coinCount = 0;
  std::int64_t lastLaunchTimestamp = 0;
  std::optional<std::vector<VehicleDNA>> vehicles;
  // May be empty, as may the other optionals, so test it before reading the lists inside.
  std::optional<Unlocks> unlocks;
  std::optional<InventoryDNA> inventory;
  std::optional<zk::Stats> stats;

  bool operator==(const GameSave3&) const = default;
};

}  // namespace zk
