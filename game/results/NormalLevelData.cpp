/*
 * Adds the opponent speed table to the level's fields.
 */
#include "game/results/NormalLevelData.h"

#include "engine/serial/FieldVisitor.h"
#include "game/race/RaceOpponentSpeeds.h"

namespace zk {

void NormalLevelData::Visit(engine::FieldVisitor& v) {
  // The base call keeps the common level fields, including the lock flag, in the visit.
  LevelData::Visit(v);
  engine::Field(v, "opponentSpeeds", opponentSpeeds);
}

ENGINE_REGISTER_ASSET(NormalLevelData);

}  // namespace zk
