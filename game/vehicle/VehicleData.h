#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/DataAsset.h"
#include "engine/serial/TypeRegistry.h"
#include "game/core/VehicleDNA.h"
#include "game/vehicle/PartSlotData.h"

namespace engine {
class Texture2D;
}

namespace zk {

class HelmetData;
class MakeData;
class PartData;
class Team;
class VehicleBodyData;
class WheelData;

// One player vehicle: team, body, wheels, parts by slot, helmet and paint job, and its saved form.
// A garage slot's vehicle is filled, edited, emptied and refilled in place. While a saved form
// (DNA) is attached, the setters mirror each change into it, except while Build resolves the
// items from it.
class VehicleData : public engine::DataAsset {
 public:
  ENGINE_TYPE_NAME(VehicleData)
  void Visit(engine::FieldVisitor& v) override;

  zk::Team* team = nullptr;
  VehicleBodyData* body = nullptr;
  WheelData* wheelFront = nullptr;
  WheelData* wheelRear = nullptr;
  std::vector<PartSlotData> parts;  // at most one entry per slot, in fitting order
  HelmetData* helmet = nullptr;
  std::shared_ptr<engine::Texture2D> userPaintedTexture;  // none: the factory finish

  // The saved form, or nothing.
  VehicleDNA* DNA() { return dna ? &*dna : nullptr; }
  const VehicleDNA* DNA() const { return dna ? &*dna : nullptr; }
  void SetDNA(std::optional<VehicleDNA> value) { dna = std::move(value); }
  bool IsBuilt() const { return isBuilt; }
  void SetIsBuilt(bool value) { isBuilt = value; }

  void SetTeam(zk::Team* value);
  void SetBody(VehicleBodyData* value);
  void SetWheel(WheelData* newData, bool isFrontWheel);
  void SetHelmet(HelmetData* value);
  // Fits a part; a slot that holds one already has it replaced in place.
  void SetPart(PartData* partData, int slot);
  PartData* GetPartInSlot(int slot) const;
  void RemovePartBySlot(int slot);
  WheelData* GetWheel(bool isFrontWheel) const;
  // Never mirrored: the texture reaches DNA only through RefreshDNA.
  void SetPaintedTexture(std::shared_ptr<engine::Texture2D> texture);

  // Resolves the items from a valid DNA through the catalogue (unknown ids give the first item
  // of their kind), then marks the vehicle built when it is valid.
  void Build(const MakeData* makeData);
  // Writes the whole vehicle into DNA (creating it); an invalid vehicle keeps its DNA unchanged.
  void RefreshDNA();
  // Copies another vehicle into this one; with vehicleOnly, team and helmet stay.
  void Clone(const VehicleData& other, bool vehicleOnly);
  // Empties body, wheels, helmet, paint job, parts and DNA; the team stays.
  void ClearVehicle();
  // As ClearVehicle, and the team too.
  void ClearAll();

  // The workshop's copy: same items and texture object, its own parts list, no DNA, not built.
  // A copy of nothing is a new empty vehicle.
  static std::unique_ptr<VehicleData> CreateWorkingCopy(const VehicleData* source);
  // The workshop's finish: the copy's vehicle (not its team or helmet) into this slot's vehicle,
  // which gets the catalogue's first helmet when it has none.
  void CopyBackFrom(const VehicleData& workingCopy, const MakeData* makeData);

  // Team, body, both wheels and helmet are present.
  bool IsValid() const;
  bool IsReady() const { return isBuilt && IsValid(); }
  bool IsSaveable() const { return dna && dna->IsValid(); }

  static std::string ConvertTexToB64(const engine::Texture2D& texture);
  // Nothing for blank text; a damaged, non-PNG or oversized paint job gives nothing too.
  static std::shared_ptr<engine::Texture2D> ConvertB64ToTex(std::string_view text);

 private:
  bool Mirrors() const { return dna.has_value() && !isBuilding; }

  std::optional<VehicleDNA> dna;
  bool isBuilt = false;
  bool isBuilding = false;
};

}  // namespace zk
