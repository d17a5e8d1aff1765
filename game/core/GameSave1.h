#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/InventoryDNA.h"
#include "game/core/LevelDNA.h"
#include "game/core/OrderedMap.h"
#include "game/core/VehicleDNA.h"

namespace zk {

// Save version 1, read only. Built with an empty "results" map and an empty "vehicles"
// list, which the file's members then fill.
struct GameSave1 {
  int saveVersion = 0;
  std::optional<std::string> selectedLanguage;
  bool hasAgreedToTerms = false;
  int selectedVehiclePosition = 0;
  int coinCount = 0;
  OrderedMap<LevelDNA> results;      // level name → LevelDNA; constructed empty
  std::vector<VehicleDNA> vehicles;  // constructed empty
  std::optional<InventoryDNA> inventory;

  bool operator==(const GameSave1&) const = default;
};

}  // namespace zk
