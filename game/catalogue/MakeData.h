#pragma once

#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"

namespace zk {

class BrushData;
class HelmetData;
class PartData;
class Team;
class TeamMakeData;
class TeamMenuData;
class VehicleBodyData;
class WheelData;

// The catalogue: every item by kind and the teams, in authored order. Lookups by id fall back to
// the first entry of their list, so an id in a save that names nothing still yields an item; they
// return nullptr only for an empty list.
class MakeData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(MakeData)
  void Visit(engine::FieldVisitor& v) override;

  std::vector<Team*> teams;
  std::vector<TeamMenuData*> teamsMenuData;
  std::vector<TeamMakeData*> teamsMakeData;
  std::vector<BrushData*> paintBrushes;
  std::vector<BrushData*> stickerBrushes;
  std::vector<PartData*> parts;
  std::vector<HelmetData*> Helmets;
  std::vector<WheelData*> Wheels;
  std::vector<VehicleBodyData*> Bodies;

  VehicleBodyData* GetBodyById(std::string_view id) const;
  WheelData* GetWheelById(std::string_view id) const;
  PartData* GetPartById(std::string_view id) const;
  HelmetData* GetHelmetById(std::string_view id) const;
  BrushData* GetPaintById(std::string_view id) const;
  BrushData* GetStickerById(std::string_view id) const;
  // A sticker with this id, else a paint with it, else the first sticker: the lookup for the
  // saved list of owned brushes, which holds both kinds.
  BrushData* GetBrushById(std::string_view id) const;
  Team* GetTeamById(std::string_view id) const;
  TeamMenuData* GetTeamMenuDataById(std::string_view id) const;
  TeamMakeData* GetTeamMakeDataById(std::string_view id) const;
  // An entry at a uniformly drawn index; nullptr for an empty list.
  TeamMenuData* GetRandomTeamMenuData() const;

  const std::vector<Team*>& Teams() const { return teams; }
  const std::vector<TeamMenuData*>& TeamsMenuData() const { return teamsMenuData; }
  const std::vector<TeamMakeData*>& TeamsMakeData() const { return teamsMakeData; }
  const std::vector<BrushData*>& PaintBushes() const { return paintBrushes; }
  const std::vector<BrushData*>& StickerBrushes() const { return stickerBrushes; }
  const std::vector<PartData*>& Parts() const { return parts; }
};

}  // namespace zk
