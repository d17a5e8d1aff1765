/*
 * Keeps a player vehicle's chosen items and its saved ids in step. The setters store an item and,
 * while DNA is attached and no Build is running, write its id as well. Build goes from ids to
 * items and RefreshDNA from items to ids; a new paint job is not mirrored, so it needs RefreshDNA
 * before it can be saved. The workshop edits a CreateWorkingCopy, which has no DNA and so mirrors
 * nothing, and CopyBackFrom brings the result back through the mirroring setters.
 */
#include "game/vehicle/VehicleData.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/HelmetData.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/vehicle/PaintJobCodec.h"
#include "game/workshop/Team.h"

namespace zk {

namespace {

// A null item gives no id rather than an empty one, so clearing an item through its setter clears
// the saved id too.
template <class T>
std::optional<std::string> IdOf(const T* item) {
  if (item == nullptr) return std::nullopt;
  return item->Id();
}

}  // namespace

void VehicleData::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "team", team);
  engine::Field(v, "body", body);
  engine::Field(v, "wheelFront", wheelFront);
  engine::Field(v, "wheelRear", wheelRear);
  engine::Field(v, "parts", parts);
  engine::Field(v, "helmet", helmet);
}

void VehicleData::SetTeam(zk::Team* value) {
  team = value;
  if (Mirrors()) dna->teamId = IdOf(value);
}

void VehicleData::SetBody(VehicleBodyData* value) {
  body = value;
  if (Mirrors()) dna->bodyId = IdOf(value);
}

void VehicleData::SetWheel(WheelData* newData, bool isFrontWheel) {
  (isFrontWheel ? wheelFront : wheelRear) = newData;
  if (Mirrors()) (isFrontWheel ? dna->wheelFrontId : dna->wheelBackId) = IdOf(newData);
}

void VehicleData::SetHelmet(HelmetData* value) {
  helmet = value;
  if (Mirrors()) dna->helmetId = IdOf(value);
}

// Fitted and saved parts are searched separately by slot number, since the two lists need not
// share an order. With slots 3 and 1 fitted, a new part for 3 replaces the first entry, while one
// for 2 goes to the end. A null part keeps its entry, with no id in DNA; RemovePartBySlot is what
// takes the entry out.
void VehicleData::SetPart(PartData* partData, int slot) {
  auto it = std::find_if(parts.begin(), parts.end(),
                         [slot](const PartSlotData& p) { return p.PartSlot == slot; });
  if (it != parts.end()) {
    it->Partdata = partData;
  } else {
    parts.push_back(PartSlotData{partData, slot});
  }
  if (!Mirrors()) return;
  auto saved = std::find_if(dna->parts.begin(), dna->parts.end(),
                            [slot](const PartSave& p) { return p.slot == slot; });
  if (saved != dna->parts.end()) {
    saved->slot = slot;
    saved->id = IdOf(partData);
  } else {
    dna->parts.push_back(PartSave{slot, IdOf(partData)});
  }
}

PartData* VehicleData::GetPartInSlot(int slot) const {
  for (const PartSlotData& p : parts)
    if (p.PartSlot == slot) return p.Partdata;
  return nullptr;
}

void VehicleData::RemovePartBySlot(int slot) {
  auto it = std::find_if(parts.begin(), parts.end(),
                         [slot](const PartSlotData& p) { return p.PartSlot == slot; });
  if (it == parts.end()) return;
  parts.erase(it);
  if (!Mirrors()) return;
  auto saved = std::find_if(dna->parts.begin(), dna->parts.end(),
                            [slot](const PartSave& p) { return p.slot == slot; });
  if (saved != dna->parts.end()) dna->parts.erase(saved);
}

WheelData* VehicleData::GetWheel(bool isFrontWheel) const {
  return isFrontWheel ? wheelFront : wheelRear;
}

void VehicleData::SetPaintedTexture(std::shared_ptr<engine::Texture2D> texture) {
  userPaintedTexture = std::move(texture);
}

void VehicleData::Build(const MakeData* makeData) {
  if (dna && dna->IsValid() && makeData != nullptr) {
    // Stops the setters from mirroring: an unknown id resolves to a fallback item, whose id would
    // otherwise overwrite the saved one.
    isBuilding = true;
    const VehicleDNA& d = *dna;
    SetTeam(makeData->GetTeamById(d.teamId.value_or("")));
    SetBody(makeData->GetBodyById(d.bodyId.value_or("")));
    SetWheel(makeData->GetWheelById(d.wheelFrontId.value_or("")), true);
    SetWheel(makeData->GetWheelById(d.wheelBackId.value_or("")), false);
    SetHelmet(makeData->GetHelmetById(d.helmetId.value_or("")));
    parts.clear();
    // A part the catalogue returns as null is skipped. Two saved entries for slot 2 leave one
    // fitted part, the later one, because SetPart replaces by slot.
    for (const PartSave& p : d.parts)
      if (PartData* part = makeData->GetPartById(p.id.value_or(""))) SetPart(part, p.slot);
    userPaintedTexture = ConvertB64ToTex(d.skinB64.value_or(""));
    isBuilding = false;
  }
  // Checked outside the block above, so a vehicle filled through the setters counts as built
  // without any DNA. An invalid vehicle leaves the flag as it was.
  if (IsValid()) isBuilt = true;
}

void VehicleData::RefreshDNA() {
  if (!IsValid()) return;
  if (!dna) dna.emplace();
  dna->teamId = IdOf(team);
  dna->bodyId = IdOf(body);
  dna->wheelFrontId = IdOf(wheelFront);
  dna->wheelBackId = IdOf(wheelRear);
  dna->helmetId = IdOf(helmet);
  if (userPaintedTexture) {
    // A paint job that can't be encoded keeps the one saved before rather than none.
    std::string text = ConvertTexToB64(*userPaintedTexture);
    if (!text.empty()) dna->skinB64 = std::move(text);
  } else if (isBuilt) {
    // On a built vehicle a missing texture means the factory finish, so the saved paint job goes.
    // Before that the texture may simply not have been decoded yet, so the saved text stays.
    dna->skinB64.reset();
  }
  // Rewritten whole, so slots no longer fitted vanish from DNA and the saved order follows the
  // fitting order.
  dna->parts.clear();
  for (const PartSlotData& p : parts) dna->parts.push_back(PartSave{p.PartSlot, IdOf(p.Partdata)});
}

void VehicleData::Clone(const VehicleData& other, bool vehicleOnly) {
  if (!vehicleOnly) {
    SetTeam(other.team);
    SetHelmet(other.helmet);
  }
  SetBody(other.body);
  SetWheel(other.wheelFront, true);
  SetWheel(other.wheelRear, false);
  // Both vehicles now share one texture object, so pixels painted through one show on the other.
  userPaintedTexture = other.userPaintedTexture;
  // Copy first: `other` may be this very vehicle.
  const std::vector<PartSlotData> source = other.parts;
  parts.clear();
  for (const PartSlotData& p : source) SetPart(p.Partdata, p.PartSlot);
}

// Resets the fields directly, as DNA is dropped whole and needs no mirroring. isBuilt keeps its
// value, but IsReady turns false because the body is gone.
void VehicleData::ClearVehicle() {
  body = nullptr;
  wheelFront = nullptr;
  wheelRear = nullptr;
  helmet = nullptr;
  userPaintedTexture.reset();
  dna.reset();
  parts = {};
}

void VehicleData::ClearAll() {
  ClearVehicle();
  team = nullptr;
}

std::unique_ptr<VehicleData> VehicleData::CreateWorkingCopy(const VehicleData* source) {
  auto copy = std::make_unique<VehicleData>();
  if (source == nullptr) return copy;
  copy->team = source->team;
  copy->body = source->body;
  copy->wheelFront = source->wheelFront;
  copy->wheelRear = source->wheelRear;
  copy->helmet = source->helmet;
  copy->userPaintedTexture = source->userPaintedTexture;
  copy->parts = source->parts;
  return copy;
}

void VehicleData::CopyBackFrom(const VehicleData& workingCopy, const MakeData* makeData) {
  Clone(workingCopy, true);
  // Clone has left the helmet alone, so an empty slot still lacks one here. Without it IsValid
  // fails and RefreshDNA writes nothing.
  if (helmet == nullptr && makeData != nullptr) SetHelmet(makeData->GetHelmetById(""));
}

// Parts and paint job are optional. Build and RefreshDNA both depend on this check.
bool VehicleData::IsValid() const {
  return team != nullptr && body != nullptr && wheelFront != nullptr && wheelRear != nullptr &&
         helmet != nullptr;
}

std::string VehicleData::ConvertTexToB64(const engine::Texture2D& texture) {
  return PaintJobCodec::Encode(texture);
}

std::shared_ptr<engine::Texture2D> VehicleData::ConvertB64ToTex(std::string_view text) {
  return PaintJobCodec::Decode(text);
}

ENGINE_REGISTER_ASSET(VehicleData);

}  // namespace zk
