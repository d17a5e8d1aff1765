/*
 * Registers the asset type and maps its two serialized names onto the team and vehicle skeleton
 * pointers.
 */
#include "game/workshop/TeamRaceData.h"

#include "engine/anim/SkeletonData.h"
#include "engine/serial/FieldVisitor.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_ASSET(TeamRaceData);

void TeamRaceData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "team", team);
  engine::Field(v, "vehicleSkeleton", vehicleSkeleton);
}

}  // namespace zk
