#pragma once

namespace zk {

// Plays and wins of one cup.
struct CupStats {
  int numPlays = 0;  // "numPlays": cups started
  int numWins = 0;   // "numWins": cups won

  bool operator==(const CupStats&) const = default;
};

}  // namespace zk
