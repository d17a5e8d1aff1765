/*
 * Three camera helpers for a race. One answers OnRaceSetupBegin with a coroutine that waits out
 * two zoom steps and a hold, then reports TeamZoomFinished to raceInfo. The second moves itself
 * and an optional target along a dolly path at each physics step and raises OnTrackEnd at either
 * end. The third stays with the player's car and plays dust while it boosts. They share no state
 * with one another.
 */
#include "game/race/RaceTeamZoom.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/FieldVisitor.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceTeamZoom);
ENGINE_REGISTER_COMPONENT(CameraDollyCartMover);
ENGINE_REGISTER_COMPONENT(CameraParticles);

void RaceTeamZoom::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "virtualCamera", virtualCamera);
  engine::Field(v, "orthographicSizeIn", orthographicSizeIn);
  engine::Field(v, "zoomInTime", zoomInTime);
  engine::Field(v, "orthographicSizeOut", orthographicSizeOut);
  engine::Field(v, "zoomOutTime", zoomOutTime);
  engine::Field(v, "holdTime", holdTime);
}

void RaceTeamZoom::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  raceInfo->OnRaceSetupBegin.Remove(this, &RaceTeamZoom::StartTeamZoom);
  if (on) raceInfo->OnRaceSetupBegin.Add(this, &RaceTeamZoom::StartTeamZoom);
}

void RaceTeamZoom::OnEnable() {
  Subscribe(true);
}

void RaceTeamZoom::OnDisable() {
  Subscribe(false);
}

void RaceTeamZoom::StartTeamZoom() {
  if (!isActiveAndEnabled()) return;
  // One run per set-up: a second set-up call restarts it rather than running two at once.
  StopCoroutine(running);
  running = StartCoroutine(TeamZoom());
}

// Waits while the zoom happens elsewhere. If the camera already has exactly the target size, the
// step ends at once. Otherwise progress grows by deltaTime / seconds each frame: with 2 seconds
// and frames of 0.02, it takes about 100 frames. A duration of zero or less waits one frame and
// avoids the division.
engine::Routine RaceTeamZoom::ZoomStep(float target, float seconds) {
  if (virtualCamera == nullptr || virtualCamera->State().orthographicSize == target) co_return;
  for (float progress = 0; progress < 1.0f;) {
    co_await engine::NextFrame();
    progress += seconds > 0 ? engine::Time::deltaTime() / seconds : 1.0f;
  }
}

// With the default times and both zooms needed, this takes about 2 + 2 + 2 = 6 seconds.
engine::Routine RaceTeamZoom::TeamZoom() {
  co_await ZoomStep(orthographicSizeIn, zoomInTime);
  co_await engine::Seconds(holdTime);
  co_await ZoomStep(orthographicSizeOut, zoomOutTime);
  if (raceInfo != nullptr) raceInfo->TeamZoomFinished();
}

void CameraDollyCartMover::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "cameraTarget", cameraTarget);
  engine::Field(v, "dollyTrack", dollyTrack);
  engine::Field(v, "trackPosition", trackPosition);
  engine::Field(v, "positionUnits", positionUnits);
  engine::Field(v, "speed", speed);
  engine::Field(v, "direction", direction);
  engine::Field(v, "isMoverActive", isMoverActive);
  engine::Field(v, "testInEditor", testInEditor);
}

void CameraDollyCartMover::FixedUpdate() {
  const float sign = direction == TravelDirection::Backward ? -1.0f : 1.0f;
  SetCartPosition(trackPosition + speed * sign * engine::Time::fixedDeltaTime());
}

// Does nothing while the mover is inactive, so trackPosition keeps its value until the run is
// switched on. Only x and y come from the path; the cart and the target each keep their own z.
void CameraDollyCartMover::SetCartPosition(float distanceAlongPath) {
  if (dollyTrack == nullptr || !isMoverActive) return;
  trackPosition = dollyTrack->StandardizeUnit(distanceAlongPath, positionUnits);
  const glm::vec3 p = dollyTrack->EvaluatePositionAtUnit(trackPosition, positionUnits);
  engine::Transform* own = transform();
  own->SetPosition({p.x, p.y, own->position().z});
  if (cameraTarget != nullptr) cameraTarget->SetPosition({p.x, p.y, cameraTarget->position().z});
  // The end of the path has to be in the same units as trackPosition: 1 when normalized, the path
  // length for distances, and otherwise the native value that matches a normalized 1.
  const float end = positionUnits == engine::PositionUnits::Normalized ? 1.0f
                    : positionUnits == engine::PositionUnits::Distance
                        ? dollyTrack->PathLength()
                        : dollyTrack->ToNativePathUnits(1.0f, engine::PositionUnits::Normalized);
  if (trackPosition <= 0.0f || trackPosition >= end) OnTrackEnd.Invoke();
}

void CameraParticles::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "dust", dust);
}

// The car is looked up by name each frame until it is found, so this component may start before
// the car exists.
void CameraParticles::Update() {
  if (vehicle.get() == nullptr) {
    if (engine::GameObject* go = engine::GameObject::Find("PlayerVehicle"))
      vehicle = go->GetComponent<VehicleControllerV2>();
    if (vehicle.get() == nullptr) return;
  }
  if (dust == nullptr) return;
  // The dust follows the car under the camera.
  if (engine::Rigidbody2D* rb = vehicle->vRB()) {
    const glm::vec3 p = rb->transform()->position();
    transform()->SetPosition({p.x, p.y, transform()->position().z});
  }
  if (vehicle->IsBoosting()) {
    // Play and Stop are called only on a change of state, so a running effect is not restarted
    // each frame.
    if (dust->isStopped() || dust->isPaused()) dust->Play();
  } else if (dust->isPlaying()) {
    dust->Stop();
  }
}

}  // namespace zk
