#pragma once

#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class TeamMenuData;

// The teams' menu data for the cup win celebration.
class TeamMenuDataLookup : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(TeamMenuDataLookup)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<TeamMenuData*> teamsMenuData;

  // The entry of that team, else the first entry.
  TeamMenuData* GetTeamMenuDataById(std::string_view id) const;
};

}  // namespace zk
