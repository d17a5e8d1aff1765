/*
 * Hands its serialized list and the wanted id to a shared lookup template, with TeamIdOf to read
 * an entry's id, and keeps no index of its own.
 */
#include "game/workshop/TeamMenuDataLookup.h"

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/LookupById.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_ASSET(TeamMenuDataLookup);

void TeamMenuDataLookup::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "teamsMenuData", teamsMenuData);
}

TeamMenuData* TeamMenuDataLookup::GetTeamMenuDataById(std::string_view id) const {
  return FindByIdOrFirst(teamsMenuData, id, TeamIdOf);
}

}  // namespace zk
