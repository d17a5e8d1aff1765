/*
 * Loads a world's fields, links its levels back to it and works out its lock from theirs.
 */
#include "game/results/WorldData.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "game/results/LevelData.h"

namespace zk {

void WorldData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "analyticsName", analyticsName);
  engine::Field(v, "WorldSelectImage", WorldSelectImage);
  engine::Field(v, "LevelData", LevelData);
}

void WorldData::OnLoaded() {
  for (zk::LevelData* level : LevelData)
    if (level) level->world = this;
}

// Null entries never count as open, so a list holding only nulls is locked, just like an empty
// one.
bool WorldData::Locked() const {
  return std::none_of(LevelData.begin(), LevelData.end(),
                      [](const zk::LevelData* l) { return l && !l->isLocked; });
}

ENGINE_REGISTER_ASSET(WorldData);

}  // namespace zk
