#pragma once

namespace zk {

// One entry of the "results" map of save versions 1 and 2, read only. The mixed letter
// case of the member names is part of the format.
struct LevelDNA {
  int StarCount = 0;           // "StarCount"
  int CoinsCollected = 0;      // "CoinsCollected"
  float FastestTime = 0;       // "FastestTime"
  int HighestPosition = 0;     // "HighestPosition"
  bool isLocked = false;       // "isLocked"
  int levelCompleteCount = 0;  // "levelCompleteCount"

  bool operator==(const LevelDNA&) const = default;
};

}  // namespace zk
