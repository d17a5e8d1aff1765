/*
 * Registers the asset type and passes its team link, two character skeletons and five tool
 * skeletons to the field visitor, each under its member's name.
 */
#include "game/workshop/TeamMakeData.h"

#include "engine/anim/SkeletonData.h"
#include "engine/serial/FieldVisitor.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_ASSET(TeamMakeData);

void TeamMakeData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "team", team);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "sprayAnim", sprayAnim);
  engine::Field(v, "spannerAnim", spannerAnim);
  engine::Field(v, "polishAnim", polishAnim);
  engine::Field(v, "leverAnim", leverAnim);
  engine::Field(v, "blowerAnim", blowerAnim);
}

}  // namespace zk
