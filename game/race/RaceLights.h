#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

#include <vector>

#include "engine/core/Color.h"

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
}  // namespace engine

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
  // Drawn lamps instead of (or with) the animated lights: hidden until the countdown, they
  // light red one by one and all turn green when the race starts.
  engine::GameObject* lampHolder = nullptr;
  std::vector<engine::Image*> lamps;
  engine::Color lampOff = engine::Color(0.25f, 0.25f, 0.3f, 1.0f);
  engine::Color lampRed = engine::Color(0.95f, 0.2f, 0.15f, 1.0f);
  engine::Color lampGreen = engine::Color(0.2f, 0.9f, 0.3f, 1.0f);

  // The length of the lights' animation, in scaled seconds.
  static constexpr float kCountdownSeconds = 6.0f;
  static constexpr float kHideDelay = 0.5f;
  static constexpr float kHideSeconds = 0.5f;
  static constexpr float kHiddenY = 500.0f;

  void StartCountdown();
  void OnRaceStart();
  bool IsCountingDown() const { return pending.running(); }
  // Lamps lit so far (all of them once green).
  int LampsLit() const { return lampsLit; }
  bool IsGreen() const { return green; }

 private:
  engine::Routine Countdown();
  engine::Routine HideLights();

  engine::RoutineHandle pending;
  bool countdownDone = false;
  int lampsLit = 0;
  bool green = false;
  void SetLamps(int lit, bool allGreen);
};

}  // namespace zk
