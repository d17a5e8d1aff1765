#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/vehicle/ShowcaseVehicle.h"

namespace zk {

class MakeData;
class PlayerController;
class RaceInfoData;
class RaceTeamDataLookup;
class VehicleControllerV2;
class VehicleData;

// The driving showcase scene: one racer on the scene's ground, started after it settles, with a
// scripted touch held at given race times, and the main camera following it.
class DrivingShowcase : public engine::Component {
 public:
  ENGINE_TYPE_NAME(DrivingShowcase)
  DrivingShowcase();
  ~DrivingShowcase() override;
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  MakeData* makeData = nullptr;
  RaceTeamDataLookup* teams = nullptr;
  RaceInfoData* raceInfo = nullptr;
  ShowcaseVehicle vehicle;
  VehicleControllerV2* controller = nullptr;  // on a child, with the scene's tuning
  float settleSeconds = 1.0f;
  std::vector<float> touchTimes;  // race seconds at which a finger goes down
  float holdSeconds = 1.0f;
  glm::vec2 cameraOffset{8.0f, 3.0f};

 private:
  std::unique_ptr<VehicleData> data_;
  PlayerController* player_ = nullptr;
  float clock_ = 0;
  bool started_ = false;
  std::size_t nextTouch_ = 0;
  float releaseAt_ = -1;
};

}  // namespace zk
