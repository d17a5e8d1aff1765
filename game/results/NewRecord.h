#pragma once

namespace zk {

// Which stored bests the player's last finished single race beat.
struct NewRecord {
  bool StarCount = false;
  bool HighestPosition = false;
  bool FastestTime = false;
  bool CoinsCollected = false;

  bool operator==(const NewRecord&) const = default;
};

}  // namespace zk
