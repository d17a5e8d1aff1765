#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonGraphic;
}

namespace zk {

class RaceInfoData;

// The countdown lights: once the countdown starts they play, and when they turn green the race
// starts and the lights slide out of view.
class RaceLights : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceLights)
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  RaceInfoData* raceInfo = nullptr;
  engine::SkeletonGraphic* lights = nullptr;

  // The length of the lights' animation, in scaled seconds.
  static constexpr float kCountdownSeconds = 6.0f;
  static constexpr float kHideDelay = 0.5f;
  static constexpr float kHideSeconds = 0.5f;
  static constexpr float kHiddenY = 500.0f;

  void StartCountdown();
  void OnRaceStart();
  bool IsCountingDown() const { return pending.running(); }

 private:
  engine::Routine Countdown();
  engine::Routine HideLights();

  engine::RoutineHandle pending;
  bool countdownDone = false;
};

}  // namespace zk
