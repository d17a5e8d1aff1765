#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/race/RaceOnboardingPhase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zk {

class HandPrompt;
class RaceController;
class RaceInfoData;

// The banana-skin button: shown while the player holds a skin and an opponent is in range,
// hidden while paused, at set-up and at the end. During the banana lesson it pulses and the hand
// presses it.
class BananaSkinsUI : public engine::Component {
 public:
  ENGINE_TYPE_NAME(BananaSkinsUI)
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  RaceInfoData* raceInfo = nullptr;
  RaceController* raceController = nullptr;
  HandPrompt* handPrompt = nullptr;
  engine::GameObject* bananaButton = nullptr;
  engine::GameObject* buttonHolder = nullptr;

  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 0.65f;

  void OnClick();
  void UpdateUI();
  void Show();
  void Hide();
  void StartOnboarding(RaceOnboardingPhase phase);
  void StopOnboarding(RaceOnboardingPhase phase);
  bool IsShowing() const { return isShowing; }
  bool IsOnboarding() const { return isOnboarding; }

 private:
  void Subscribe(bool on);
  void GuideHand();

  bool isShowing = false;
  bool isOnboarding = false;
  engine::Button* btn = nullptr;
  engine::Tween btnPulseTween;
};

}  // namespace zk
