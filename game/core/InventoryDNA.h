#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zk {

// Owned items and bought garage slots (used by Inventory). The five lists
// have no constructed default: a record read without them has no list (an empty optional), left
// out when written.
struct InventoryDNA {
  std::optional<std::vector<std::string>> ownedBodies;    // "ownedBodies"
  std::optional<std::vector<std::string>> ownedWheels;    // "ownedWheels"
  std::optional<std::vector<std::string>> ownedStickers;  // "ownedStickers": brush ids
  std::optional<std::vector<std::string>> ownedHelmets;   // "ownedHelmets"
  std::optional<std::vector<std::string>> ownedParts;     // "ownedParts"
  int ownedSlots = 1;  // "ownedSlots": slots bought beyond the free ones; constructed 1

  bool operator==(const InventoryDNA&) const = default;
};

}  // namespace zk
