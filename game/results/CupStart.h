#pragma once

#include "game/core/ProgressServices.h"

namespace zk {

class CupData;
class CupStandings;
class GameConfigData;
class TransitoryLevelData;

// The play button of a cup panel, short of loading the race: the player's team is the selected
// vehicle's, the opponents are the Hard count drawn from the pool without it, the hand-off record
// switches to cup mode, the standings start the cup and the choice is reported to analytics.
// Without a cup, a selected vehicle or its team nothing changes and the result is false. The
// caller loads the race scene.
bool StartCup(CupData* cup, TransitoryLevelData& tld, const GameConfigData& config,
              CupStandings& standings, ProgressServices& services = ProgressServices::Default());

}  // namespace zk
