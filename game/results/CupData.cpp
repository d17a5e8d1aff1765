/*
 * Ties a cup's members to their names in authored data and registers the type as an asset.
 */
#include "game/results/CupData.h"

#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "game/results/LevelData.h"

namespace zk {

void CupData::Visit(engine::FieldVisitor& v) {
  // The quoted keys must match the authored data; a member can be renamed without touching its
  // key.
  engine::Field(v, "cupName", cupName);
  engine::Field(v, "analyticsName", analyticsName);
  engine::Field(v, "difficulty", difficulty);
  engine::Field(v, "levels", levels);
  engine::Field(v, "isLocked", isLocked);
  engine::Field(v, "cupSprite", cupSprite);
  engine::Field(v, "panelOutlineColour", panelOutlineColour);
  engine::Field(v, "panelColour1", panelColour1);
  engine::Field(v, "panelColour2", panelColour2);
}

ENGINE_REGISTER_ASSET(CupData);

}  // namespace zk
