#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/vehicle/ShowcaseVehicle.h"

namespace engine {
class Texture2D;
}

namespace zk {

class MakeData;
class RaceTeamDataLookup;
class Vehicle;
class VehicleData;

// The vehicle showcase scene: builds each listed vehicle from its saved ids, seats its team and
// drops it with physics on where it stands, wheels turning with its speed.
class VehicleShowcase : public engine::Component {
 public:
  ENGINE_TYPE_NAME(VehicleShowcase)
  VehicleShowcase();
  ~VehicleShowcase() override;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  MakeData* makeData = nullptr;
  RaceTeamDataLookup* teams = nullptr;
  std::vector<ShowcaseVehicle> vehicles;
  float launchSpeed = 0.0f;

  const std::vector<Vehicle*>& Built() const { return built_; }
  // A cheerful test pattern the size of a paint job.
  static std::shared_ptr<engine::Texture2D> MakePaintJob(int seed);

 private:
  std::vector<std::unique_ptr<zk::VehicleData>> data_;
  std::vector<Vehicle*> built_;
};

}  // namespace zk
