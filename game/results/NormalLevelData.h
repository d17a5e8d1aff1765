#pragma once

#include "game/results/LevelData.h"

namespace zk {

// A level whose lock flag the player's progress controls (every level of the game so far).
class NormalLevelData : public LevelData {
 public:
  ENGINE_TYPE_NAME(NormalLevelData)
};

}  // namespace zk
