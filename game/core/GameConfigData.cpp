/*
 * Holds the logic behind the game's tuning values: it ties each field to its stored name, picks
 * the opponent count for a difficulty, draws random opposing teams and gathers the cups that lead
 * to a vehicle body. The queries are const and work straight from the visited fields, so the asset
 * has to be filled before they are called. Lists may contain null entries for teams and rewards,
 * which the queries skip.
 */
#include "game/core/GameConfigData.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/SeasonalEvent.h"
#include "game/catalogue/UnlockableData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/results/CupData.h"
#include "game/results/LevelData.h"
#include "game/workshop/Team.h"

namespace zk {

// The quoted names are the link to the stored data: renaming one here without changing the data
// would cut the field off from its value.
void GameConfigData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "cupPointsAwardedForPosition", cupPointsAwardedForPosition);
  engine::Field(v, "notFinishedSpeed", notFinishedSpeed);
  engine::Field(v, "cups", cups);
  engine::Field(v, "cupUnlockOrder", cupUnlockOrder);
  engine::Field(v, "singleRaceUnlockOrder", singleRaceUnlockOrder);
  engine::Field(v, "freeSlots", freeSlots);
  engine::Field(v, "maxOwnedSlots", maxOwnedSlots);
  engine::Field(v, "slotCosts", slotCosts);
  engine::Field(v, "welcomeFrequency", welcomeFrequency);
  engine::Field(v, "makeAdFrequency", makeAdFrequency);
  engine::Field(v, "raceAdFrequency", raceAdFrequency);
  engine::Field(v, "storeUrlGoogle", storeUrlGoogle);
  engine::Field(v, "storeUrlApple", storeUrlApple);
  engine::Field(v, "driversEasyDifficulty", driversEasyDifficulty);
  engine::Field(v, "driversMediumDifficulty", driversMediumDifficulty);
  engine::Field(v, "driversHardDifficulty", driversHardDifficulty);
  engine::Field(v, "availableTeams", availableTeams);
  engine::Field(v, "unlockableRewards", unlockableRewards);
  engine::Field(v, "seasonalEvents", seasonalEvents);
  engine::Field(v, "itemTypePartIcon", itemTypePartIcon);
  engine::Field(v, "itemTypeStickerIcon", itemTypeStickerIcon);
  engine::Field(v, "itemTypeWheelIcon", itemTypeWheelIcon);
}

int GameConfigData::GetDriversForDifficulty(Difficulty difficulty) const {
  switch (difficulty) {
    case Difficulty::Easy:
      return driversEasyDifficulty;
    case Difficulty::Medium:
      return driversMediumDifficulty;
    default:
      return driversHardDifficulty;
  }
}

std::vector<Team*> GameConfigData::GetTeamsExcluding(const Team* playerTeam, int numOfTeams) const {
  // Compares Ids rather than pointers, so a second team object with the player's Id is excluded
  // too. Without a player team, each non-null entry qualifies.
  auto drawable = [playerTeam](const Team* t) {
    return t != nullptr && (playerTeam == nullptr || t->Id() != playerTeam->Id());
  };
  // One entry per team, so no team is drawn twice even when the pool lists it twice.
  std::vector<Team*> candidates;
  for (Team* t : availableTeams)
    if (std::find(candidates.begin(), candidates.end(), t) == candidates.end())
      candidates.push_back(t);
  const int available =
      static_cast<int>(std::count_if(candidates.begin(), candidates.end(), drawable));
  // Capping at the drawable count is what lets the loop below end. For a pool of A, B, A and the
  // player's P with 5 asked for, the candidates are A, B and P, two are drawable, and 2 are drawn.
  // A negative request gives an empty list.
  const int wanted = std::clamp(numOfTeams, 0, available);
  std::vector<Team*> result;
  result.reserve(static_cast<std::size_t>(wanted));
  while (static_cast<int>(result.size()) < wanted) {
    // The index is used unchecked, so it has to stay below the candidate count.
    const int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
    Team* pick = candidates[static_cast<std::size_t>(i)];
    if (!drawable(pick)) continue;  // the player's team stays among the candidates
    result.push_back(pick);
    // Removing the pick prevents a repeat and shrinks the range of the next draw.
    candidates.erase(candidates.begin() + i);
  }
  return result;
}

std::vector<CupData*> GameConfigData::GetCupsRequiredToUnlock(
    const VehicleBodyData* vehicleBody) const {
  std::vector<CupData*> result;
  // Needed because a reward that unlocks no body holds a null pointer, which would otherwise match
  // a null argument and add its cups.
  if (vehicleBody == nullptr) return result;
  for (const UnlockableData* reward : unlockableRewards) {
    if (reward == nullptr || reward->vehicleBodyToUnlock != vehicleBody) continue;
    result.insert(result.end(), reward->requiredCups.begin(), reward->requiredCups.end());
  }
  return result;
}

ENGINE_REGISTER_ASSET(GameConfigData);

}  // namespace zk
