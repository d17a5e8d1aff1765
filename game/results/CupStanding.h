#pragma once

namespace zk {

// A team's place (1-based) and total points in a cup's standings.
struct CupStanding {
  int Place = 0;
  int Points = 0;

  CupStanding() = default;
  CupStanding(int place, int points) : Place(place), Points(points) {}
  bool operator==(const CupStanding&) const = default;
};

}  // namespace zk
