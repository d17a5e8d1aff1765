/*
 * Finds race data by team id and draws random opponents, all from one serialized list.
 * GetSelectedTeams repeats GetTeamByID for a list of teams. The random draw works on a local pool,
 * so the asset's own list is left unchanged.
 */
#include "game/workshop/RaceTeamDataLookup.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/LookupById.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamRaceData.h"

namespace zk {

ENGINE_REGISTER_ASSET(RaceTeamDataLookup);

void RaceTeamDataLookup::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "teams", teams);
}

TeamRaceData* RaceTeamDataLookup::GetTeamByID(std::string_view id) const {
  return FindById(teams, id, TeamIdOf);
}

std::vector<TeamRaceData*> RaceTeamDataLookup::GetSelectedTeams(
    const std::vector<Team*>& selected) const {
  std::vector<TeamRaceData*> out;
  out.reserve(selected.size());
  // A null team or an unknown id still adds a nullptr, so result i belongs to selected[i].
  for (const Team* team : selected) out.push_back(team ? GetTeamByID(team->Id()) : nullptr);
  return out;
}

std::vector<TeamRaceData*> RaceTeamDataLookup::GetTeamsExcluding(std::string_view id,
                                                                 int numOfTeams) const {
  // An entry can be drawn when it has a team other than the excluded one.
  auto drawable = [id](const TeamRaceData* e) {
    return e != nullptr && e->team != nullptr && e->team->Id() != id;
  };
  // One entry per team, so the teams drawn are different teams.
  std::vector<TeamRaceData*> pool;
  for (TeamRaceData* e : teams) {
    const bool seen = std::any_of(pool.begin(), pool.end(), [e](const TeamRaceData* p) {
      // Null entries compare equal, so at most one reaches the pool; entries without a team are
      // told apart by pointer.
      return p == e || (p && e && p->team != nullptr && p->team == e->team);
    });
    if (!seen) pool.push_back(e);
  }
  const int available = static_cast<int>(std::count_if(pool.begin(), pool.end(), drawable));
  // With three drawable entries, a request for 5 becomes 3 and one for -2 becomes 0. The cap also
  // lets the loop below end, since a drawable entry remains whenever it runs.
  const int wanted = std::clamp(numOfTeams, 0, available);
  std::vector<TeamRaceData*> out;
  out.reserve(static_cast<std::size_t>(wanted));
  while (static_cast<int>(out.size()) < wanted) {
    const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
    TeamRaceData* pick = pool[static_cast<std::size_t>(i)];
    if (!drawable(pick)) continue;  // the excluded team stays in the pool; draw again
    out.push_back(pick);
    pool.erase(pool.begin() + i);
  }
  return out;
}

}  // namespace zk
