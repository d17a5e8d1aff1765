/*
 * Plain record for the second save layout, which adds a launch timestamp to version 1 and compares
 * member by member.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/InventoryDNA.h"
#include "game/core/LevelDNA.h"
#include "game/core/OrderedMap.h"
#include "game/core/VehicleDNA.h"

namespace zk {

// Save version 2, read only.
struct GameSave2 {
  int saveVersion = 0;
  std::optional<std::string> selectedLanguage;
  bool hasAgreedToTerms = false;
  int selectedVehiclePosition = 0;
  int coinCount = 0;
  std::int64_t lastLaunchTimestamp = 0;
  // Empty optional means no map at all, which compares unequal to a present map without entries.
  std::optional<OrderedMap<LevelDNA>> results;  // level name → LevelDNA
  std::optional<std::vector<VehicleDNA>> vehicles;
  std::optional<InventoryDNA> inventory;

  bool operator==(const GameSave2&) const = default;
};

}  // namespace zk
