#pragma once

#include <cstdint>

namespace zk {

class Team;

// One team's outcome of a race; copied by value. Results are matched to teams by identity.
struct RaceResult {
  const zk::Team* Team = nullptr;
  std::int32_t StarCount = 0;        // 0..3
  std::int32_t HighestPosition = 0;  // 1 = winner; 0 = no position
  float FastestTime = 0;             // seconds, four decimals; 0 = no time
  std::int32_t CoinsCollected = 0;   // the race's coin counter when the result was made

  RaceResult() = default;
  RaceResult(const zk::Team* team, int starCount, int highestPosition, float fastestTime,
             int coinsCollected)
      : Team(team),
        StarCount(starCount),
        HighestPosition(highestPosition),
        FastestTime(fastestTime),
        CoinsCollected(coinsCollected) {}
  bool operator==(const RaceResult&) const = default;
};

}  // namespace zk
