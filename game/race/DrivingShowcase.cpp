/*
 * Builds one vehicle from the scene's ids, hands it to the scene's controller and plays a fixed
 * list of touches on it. Start makes the data, the vehicle and the player input in that order, as
 * each needs the one before. Update then runs on a single clock that first counts the settling
 * time and, once reset, the race time. LateUpdate places the camera from the body's position,
 * before the race starts as well as during it.
 */
#include "game/race/DrivingShowcase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/MakeData.h"
#include "game/core/VehicleDNA.h"
#include "game/race/PlayerController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/RaceTeamDataLookup.h"
#include "game/workshop/Team.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(DrivingShowcase);

DrivingShowcase::DrivingShowcase() = default;
// Defined here because the header only forward-declares VehicleData, and unique_ptr needs the full
// type to delete it.
DrivingShowcase::~DrivingShowcase() = default;

void DrivingShowcase::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "teams", teams);
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "vehicle", vehicle);
  engine::Field(v, "controller", controller);
  engine::Field(v, "settleSeconds", settleSeconds);
  engine::Field(v, "touchTimes", touchTimes);
  engine::Field(v, "holdSeconds", holdSeconds);
  engine::Field(v, "cameraOffset", cameraOffset);
}

void DrivingShowcase::Start() {
  if (makeData == nullptr || controller == nullptr) return;
  // Kept in a member because the vehicle is built from a raw pointer to it.
  data_ = std::make_unique<VehicleData>();
  VehicleDNA dna;
  dna.teamId = vehicle.teamId;
  dna.bodyId = vehicle.bodyId;
  dna.wheelFrontId = vehicle.wheelFrontId;
  dna.wheelBackId = vehicle.wheelBackId;
  dna.helmetId = vehicle.helmetId;
  data_->SetDNA(dna);
  data_->Build(makeData);
  Vehicle* v = Vehicle::Build(data_.get(), transform());
  if (v == nullptr) return;
  v->transform()->SetPosition({vehicle.position.x, vehicle.position.y, 0.0f});
  if (teams != nullptr && data_->team != nullptr)
    v->SetTeam(teams->GetTeamByID(data_->team->Id()), data_.get());
  // Reset comes before the controller and the player input receive the shared race info.
  if (raceInfo != nullptr) raceInfo->Reset();
  controller->raceInfo = raceInfo;
  controller->Initialise(data_->team, v, nullptr);
  player_ = controller->gameObject()->AddComponent<PlayerController>();
  player_->raceInfo = raceInfo;
  player_->playerVehicle = controller;
}

void DrivingShowcase::Update() {
  if (controller == nullptr || raceInfo == nullptr) return;
  clock_ += engine::Time::deltaTime();
  if (!started_ && clock_ >= settleSeconds) {
    started_ = true;
    // From here on the clock counts race seconds, which touchTimes is measured in.
    clock_ = 0;
    raceInfo->StartRace();
  }
  if (!started_) return;
  // Only the next entry is looked at, so touchTimes should be in ascending order; an earlier time
  // placed after a later one waits for it. At most one touch starts per frame.
  if (nextTouch_ < touchTimes.size() && clock_ >= touchTimes[nextTouch_]) {
    ++nextTouch_;
    player_->CheckInputDown({0.0f, 0.0f});
    // A touch that begins during a hold moves the release: touches at 2 and 2.5 with a hold of 1
    // release once, at about 3.5.
    releaseAt_ = clock_ + holdSeconds;
  }
  if (releaseAt_ >= 0 && clock_ >= releaseAt_) {
    releaseAt_ = -1;
    controller->StopFlipping();
  }
}

void DrivingShowcase::LateUpdate() {
  engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
  engine::Rigidbody2D* rb = controller != nullptr ? controller->vRB() : nullptr;
  if (cam == nullptr || rb == nullptr) return;
  const glm::vec2 p = rb->position() + cameraOffset;
  cam->transform()->SetPosition({p.x, p.y, cam->transform()->position().z});
}

}  // namespace zk
