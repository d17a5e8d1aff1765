#pragma once

#include "engine/camera/DollyPath.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class ParticleSystem;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace zk {

class RaceInfoData;

// Times the start sequence on the racing team: zoom in, hold, zoom out, then the countdown.
// The steps follow the camera's size as the camera states set it; they do not set it
// themselves.
class RaceTeamZoom : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceTeamZoom)
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  RaceInfoData* raceInfo = nullptr;
  engine::VirtualCamera* virtualCamera = nullptr;
  float orthographicSizeIn = 16;
  float zoomInTime = 2;
  float orthographicSizeOut = 24;
  float zoomOutTime = 2;
  float holdTime = 2;

  void StartTeamZoom();
  bool IsZooming() const { return running.running(); }

 private:
  engine::Routine TeamZoom();
  engine::Routine ZoomStep(float target, float seconds);
  void Subscribe(bool on);

  engine::RoutineHandle running;
};

// Carries a camera target along a path, for a run along the track before the race.
class CameraDollyCartMover : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CameraDollyCartMover)
  void Visit(engine::FieldVisitor& v) override;
  void FixedUpdate() override;

  enum class TravelDirection { Forward = 0, Backward = 1 };

  engine::Event<> OnTrackEnd;
  engine::Transform* cameraTarget = nullptr;
  engine::DollyPath* dollyTrack = nullptr;
  float trackPosition = 0;
  engine::PositionUnits positionUnits = engine::PositionUnits::Normalized;
  float speed = 1;
  TravelDirection direction = TravelDirection::Forward;
  bool isMoverActive = false;
  bool testInEditor = false;

  void SetCartPosition(float distanceAlongPath);
};

class VehicleControllerV2;

// The dust behind the player's car while it boosts.
class CameraParticles : public engine::Component {
 public:
  ENGINE_TYPE_NAME(CameraParticles)
  void Visit(engine::FieldVisitor& v) override;
  void Update() override;

  engine::Ref<VehicleControllerV2> vehicle;
  engine::ParticleSystem* dust = nullptr;
};

}  // namespace zk

template <>
struct engine::EnumNames<zk::CameraDollyCartMover::TravelDirection> {
  static constexpr bool defined = true;
  static std::optional<zk::CameraDollyCartMover::TravelDirection> Parse(std::string_view s) {
    if (s == "Forward") return zk::CameraDollyCartMover::TravelDirection::Forward;
    if (s == "Backward") return zk::CameraDollyCartMover::TravelDirection::Backward;
    return std::nullopt;
  }
};
