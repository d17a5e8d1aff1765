#pragma once

#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class Team;
class TeamRaceData;

// The teams' race data: the player's team and the opponents drawn for a race.
class RaceTeamDataLookup : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(RaceTeamDataLookup)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<TeamRaceData*> teams;

  // The entry of that team, or nullptr.
  TeamRaceData* GetTeamByID(std::string_view id) const;
  // GetTeamByID for each team in order (an entry may be nullptr).
  std::vector<TeamRaceData*> GetSelectedTeams(const std::vector<Team*>& selected) const;
  // `numOfTeams` different entries drawn at random, none of them for team `id`. Asking for more
  // than there are other teams yields all of them (in random order) rather than never returning.
  std::vector<TeamRaceData*> GetTeamsExcluding(std::string_view id, int numOfTeams) const;
};

}  // namespace zk
