#pragma once

#include "game/results/LevelData.h"

namespace zk {

class RaceOpponentSpeeds;

// A level whose lock flag the player's progress controls (every level of the game so far).
class NormalLevelData : public LevelData {
 public:
  ENGINE_TYPE_NAME(NormalLevelData)
  void Visit(engine::FieldVisitor& v) override;

  RaceOpponentSpeeds* opponentSpeeds = nullptr;  // the level's opponent speed table

  RaceOpponentSpeeds* OpponentSpeeds() const { return opponentSpeeds; }
};

}  // namespace zk
