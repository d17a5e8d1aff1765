#pragma once

#include <string>
#include <vector>

namespace zk {

// Which seasonal event announcements the player has seen (used by the seasonal events).
struct SeasonalEvents {
  std::vector<std::string> viewedEventKeys;  // "viewedEventKeys": constructed empty

  bool operator==(const SeasonalEvents&) const = default;
};

}  // namespace zk
