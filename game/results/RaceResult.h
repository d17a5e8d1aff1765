#pragma once

namespace zk {

class Team;

// One team's outcome of a race; copied by value. Results are matched to teams by identity.
struct RaceResult {
  const zk::Team* Team = nullptr;
  int StarCount = 0;        // 0..3
  int HighestPosition = 0;  // 1 = winner; 0 = no position
  float FastestTime = 0;    // seconds; 0 = no time
  int CoinsCollected = 0;

  RaceResult() = default;
  RaceResult(const zk::Team* team, int starCount, int highestPosition, float fastestTime,
             int coinsCollected)
      : Team(team),
        StarCount(starCount),
        HighestPosition(highestPosition),
        FastestTime(fastestTime),
        CoinsCollected(coinsCollected) {}
};

}  // namespace zk
