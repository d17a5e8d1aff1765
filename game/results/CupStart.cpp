/*
 * Turns the player's vehicle choice into a running cup. The team comes from the selected vehicle,
 * the opponents from the config, and both go to the standings together with the cup; the mode
 * flags and the analytics report complete the start.
 */
#include "game/results/CupStart.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/core/GameConfigData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/results/CupData.h"
#include "game/results/CupStandings.h"
#include "game/results/Difficulty.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"

namespace zk {

bool StartCup(CupData* cup, TransitoryLevelData& tld, const GameConfigData& config,
              CupStandings& standings, ProgressServices& services) {
  const VehicleData* vehicle = tld.SelectedVehicle();
  Team* playerTeam = vehicle ? vehicle->team : nullptr;
  // A missing vehicle has already become a null team here, so one test covers both. It comes
  // before the first setter, so a refused start leaves the earlier state as it was.
  if (cup == nullptr || playerTeam == nullptr) return false;

  // The cup's difficulty is only a label: every cup fields the Hard number of opponents.
  const std::vector<Team*> opponents =
      config.GetTeamsExcluding(playerTeam, config.GetDriversForDifficulty(Difficulty::Hard));
  tld.SetIsTutorialRace(false);
  tld.SetSelectedGameMode(GameMode::Cup);
  standings.StartNewCup(cup, playerTeam, opponents);

  std::string characters = playerTeam->analyticsName;
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(characters.begin(), characters.end(), characters.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  services.TrackInteraction("cup selection", "content selection", characters, "cupselectevent");
  return true;
}

}  // namespace zk
