#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zk {

// Unlocked single races and cups. The format gives the lists no constructed default: a
// record read without them has no list (an empty optional), and such a list is left out when
// written. The save store repairs a loaded record so that both lists are present.
struct Unlocks {
  std::optional<std::vector<std::string>> unlockedSingleRaceLevels;  // level names
  std::optional<std::vector<std::string>> unlockedCups;              // cupNames

  bool operator==(const Unlocks&) const = default;
};

}  // namespace zk
