#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class GameObject;
}

namespace zk {

class RaceInfoData;

// Opens the race set-up when the scene starts and again when a difficulty is chosen, and runs
// the optional track preview before the countdown.
class RaceStart : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceStart)
  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  bool showTrackPreview = false;
  RaceInfoData* raceInfo = nullptr;
  engine::GameObject* dollyMover = nullptr;  // the track-preview camera run
  float teamZoomTime = 0;

  void StartRace();
  void StartPreviewRace();
  // The end of the track-preview camera run.
  void TrackPreviewFinished();

 private:
  void Subscribe(bool on);
};

}  // namespace zk
