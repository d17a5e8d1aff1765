/*
 * Registers the asset type and passes its team link, display settings, character skeletons and
 * screen positions to the field visitor.
 */
#include "game/workshop/TeamMenuData.h"

#include "engine/anim/SkeletonData.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_ASSET(TeamMenuData);

void TeamMenuData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "team", team);
  engine::Field(v, "shouldSwapPositions", shouldSwapPositions);
  engine::Field(v, "maskTeamSelect", maskTeamSelect);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  // These positions start at (0, 0), so one the visitor leaves alone keeps the value that stands
  // for the screen's default.
  engine::Field(v, "charLeftPosTeamSelect", charLeftPosTeamSelect);
  engine::Field(v, "charRightPosTeamSelect", charRightPosTeamSelect);
  engine::Field(v, "charLeftPosGarage", charLeftPosGarage);
  engine::Field(v, "charRightPosGarage", charRightPosGarage);
  engine::Field(v, "charLeftPosResults", charLeftPosResults);
  engine::Field(v, "charRightPosResults", charRightPosResults);
}

}  // namespace zk
