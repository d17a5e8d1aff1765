#pragma once

namespace zk {

// Statistics of one level.
struct LevelStats {
  int numPlays = 0;         // "numPlays": races started on the level
  int numFinishes = 0;      // "numFinishes": races finished on the level
  int starCount = 0;        // "starCount": best star count
  int highestPosition = 0;  // "highestPosition": best position (1 is first); 0 when none
  float fastestTime = 0;    // "fastestTime": best time in seconds; 0 when none
  int coinsCollected = 0;   // "coinsCollected": most coins collected in one race

  bool operator==(const LevelStats&) const = default;
};

}  // namespace zk
