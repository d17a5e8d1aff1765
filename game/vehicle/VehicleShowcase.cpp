/*
 * Turns each listed entry into a running vehicle: its ids become a DNA, VehicleData resolves that
 * into items, and Vehicle::Build makes the scene object from them. Start does this once and keeps
 * both the data and the vehicles; Update then feeds each vehicle's own speed back to its wheels.
 */
#include "game/vehicle/VehicleShowcase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/MakeData.h"
#include "game/core/VehicleDNA.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/RaceTeamDataLookup.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(VehicleShowcase);

// Defined here because destroying data_ needs the full VehicleData type, which the header only
// declares.
VehicleShowcase::VehicleShowcase() = default;
VehicleShowcase::~VehicleShowcase() = default;

void VehicleShowcase::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "teams", teams);
  engine::Field(v, "vehicles", vehicles);
  engine::Field(v, "launchSpeed", launchSpeed);
}

// The seed must not be negative, as it picks the palette entry. Seed 2 gives a green ground with
// blue dots, since (2 + 1) % 3 is 0. Dot rows lie at y 8, 24, 40 and 56, every second one shifted
// by 8; with radius 4 each dot stays inside the 128 by 64 texture.
std::shared_ptr<engine::Texture2D> VehicleShowcase::MakePaintJob(int seed) {
  const engine::Color palette[] = {engine::Color(0.24f, 0.55f, 1.0f, 1.0f),
                                   engine::Color(1.0f, 0.82f, 0.24f, 1.0f),
                                   engine::Color(0.18f, 0.72f, 0.29f, 1.0f)};
  auto tex = engine::Texture2D::Create(128, 64, palette[seed % 3]);
  const engine::Color dots = palette[(seed + 1) % 3];
  for (int cy = 8; cy < 64; cy += 16)
    for (int cx = 8 + (cy / 16 % 2) * 8; cx < 128; cx += 16)
      for (int y = -4; y <= 4; ++y)
        for (int x = -4; x <= 4; ++x)
          if (x * x + y * y <= 16) tex->SetPixel(cx + x, cy + y, dots);
  tex->Apply();
  return tex;
}

void VehicleShowcase::Start() {
  if (makeData == nullptr) return;
  int count = 0;
  for (const ShowcaseVehicle& entry : vehicles) {
    auto data = std::make_unique<zk::VehicleData>();
    VehicleDNA dna;
    dna.teamId = entry.teamId;
    dna.bodyId = entry.bodyId;
    dna.wheelFrontId = entry.wheelFrontId;
    dna.wheelBackId = entry.wheelBackId;
    dna.helmetId = entry.helmetId;
    // Slots and ids pair up by index, and the shorter list decides: three slots with two ids give
    // two parts.
    for (std::size_t i = 0; i < entry.partSlots.size() && i < entry.partIds.size(); ++i)
      dna.parts.push_back(PartSave{entry.partSlots[i], entry.partIds[i]});
    data->SetDNA(dna);
    data->Build(makeData);
    // Must follow data->Build, which replaces the texture with the one decoded from DNA.
    if (entry.paintJob) data->SetPaintedTexture(MakePaintJob(count));
    Vehicle* vehicle = Vehicle::Build(data.get(), transform());
    data_.push_back(std::move(data));
    if (vehicle == nullptr) continue;
    vehicle->transform()->SetPosition({entry.position.x, entry.position.y, 0.0f});
    if (teams != nullptr && data_.back()->team != nullptr)
      vehicle->SetTeam(teams->GetTeamByID(data_.back()->team->Id()), data_.back().get());
    // The count rises only for vehicles that were built, so a failed entry leaves no gap in the
    // layers. The third one built gets 2 and is drawn 200 higher.
    vehicle->SetLayer(count++);
    vehicle->PlayPartAnimations();
    vehicle->ToggleWheelAnim(true);
    vehicle->SetPhysics(true);
    if (vehicle->rb != nullptr) vehicle->rb->SetVelocity({launchSpeed, 0.0f});
    built_.push_back(vehicle);
  }
}

void VehicleShowcase::Update() {
  // A vehicle moving at 20 gets wheel speed 2; one moving left gets a negative speed.
  for (Vehicle* v : built_)
    if (v->rb != nullptr) v->SetWheelSpeed(v->rb->velocity().x / 10.0f);
}

}  // namespace zk
