/*
 * Loads the catalogue's lists and finds entries in them by id. The getters share one search that
 * skips null entries, takes the first match and otherwise gives the first non-null entry, so a
 * caller can't tell a fallback from a real match without comparing ids. A list holding only null
 * entries gives nullptr, just as an empty one does.
 */
#include "game/catalogue/MakeData.h"

#include "engine/core/Random.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/LookupById.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMakeData.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_ASSET(MakeData);

void MakeData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "teams", teams);
  engine::Field(v, "teamsMenuData", teamsMenuData);
  engine::Field(v, "teamsMakeData", teamsMakeData);
  engine::Field(v, "paintBrushes", paintBrushes);
  engine::Field(v, "stickerBrushes", stickerBrushes);
  engine::Field(v, "parts", parts);
  engine::Field(v, "Helmets", Helmets);
  engine::Field(v, "Wheels", Wheels);
  engine::Field(v, "Bodies", Bodies);
}

VehicleBodyData* MakeData::GetBodyById(std::string_view id) const {
  return FindByIdOrFirst(Bodies, id, ItemId);
}
WheelData* MakeData::GetWheelById(std::string_view id) const {
  return FindByIdOrFirst(Wheels, id, ItemId);
}
PartData* MakeData::GetPartById(std::string_view id) const {
  return FindByIdOrFirst(parts, id, ItemId);
}
HelmetData* MakeData::GetHelmetById(std::string_view id) const {
  return FindByIdOrFirst(Helmets, id, ItemId);
}
BrushData* MakeData::GetPaintById(std::string_view id) const {
  return FindByIdOrFirst(paintBrushes, id, ItemId);
}
BrushData* MakeData::GetStickerById(std::string_view id) const {
  return FindByIdOrFirst(stickerBrushes, id, ItemId);
}
// Both exact searches have to come before the fallback: calling GetStickerById first would answer
// a paint's id with the first sticker.
BrushData* MakeData::GetBrushById(std::string_view id) const {
  if (BrushData* sticker = FindById(stickerBrushes, id, ItemId)) return sticker;
  if (BrushData* paint = FindById(paintBrushes, id, ItemId)) return paint;
  return GetStickerById(id);
}
Team* MakeData::GetTeamById(std::string_view id) const {
  return FindByIdOrFirst(teams, id, [](const Team& t) { return &t.Id(); });
}
// Matches the id of the entry's team. An entry without a team never matches, but can still be the
// fallback when it comes first.
TeamMenuData* MakeData::GetTeamMenuDataById(std::string_view id) const {
  return FindByIdOrFirst(teamsMenuData, id, TeamIdOf);
}
TeamMakeData* MakeData::GetTeamMakeDataById(std::string_view id) const {
  return FindByIdOrFirst(teamsMakeData, id, TeamIdOf);
}

// Null entries are not skipped here, unlike in the lookups by id, so the result can be nullptr
// even when the list isn't empty.
TeamMenuData* MakeData::GetRandomTeamMenuData() const {
  if (teamsMenuData.empty()) return nullptr;
  const int i = engine::Random::Range(0, static_cast<int>(teamsMenuData.size()));
  return teamsMenuData[static_cast<std::size_t>(i)];
}

}  // namespace zk
