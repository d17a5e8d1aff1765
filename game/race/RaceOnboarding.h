#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "game/race/RaceOnboardingPhase.h"

namespace engine {
class Animator;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace zk {

class HandPrompt;
class RaceController;
class RaceInfoData;
class VehicleControllerV2;

// The in-race lesson on a level whose track carries its triggers: it freezes the game and shows,
// with the hand and a short text, how to jump, how to flip and how to throw a banana skin. Each
// step runs at most once per race.
class RaceOnboarding : public engine::Component {
 public:
  ENGINE_TYPE_NAME(RaceOnboarding)
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  RaceInfoData* raceInfo = nullptr;
  HandPrompt* handPrompt = nullptr;
  engine::GameObject* visualTransform = nullptr;
  engine::Text* helpText = nullptr;
  engine::Animator* cameraStateAnimator = nullptr;
  RaceController* raceController = nullptr;  // the banana lesson waits for a target
  std::string onboardingJumpTextID = "onboardingJump";
  std::string onboardingFlipStartTextID = "onboardingFlipStart";
  std::string onboardingFlipTextID = "onboardingFlip";
  std::string onboardingProjectileTextID = "onboardingProjectile";

  static constexpr float kTextFadeSeconds = 1.0f;
  static constexpr float kUnlockFlipsSeconds = 1.0f;
  static constexpr float kProjectileDelay = 0.5f;

  void TriggerOnboarding(RaceOnboardingPhase phase, VehicleControllerV2* player);

  bool IsEnabled() const { return isEnabled; }
  bool IsShowing() const { return isShowing; }
  bool IsWaiting() const { return waitingToShow; }
  bool IsHalted() const { return isHalted; }
  RaceOnboardingPhase CurrentPhase() const { return currentPhase; }
  const std::string& CurrentTextId() const { return textId; }

 private:
  void Subscribe(bool on);
  void OnVehicleSetupFinished(VehicleControllerV2* player);
  void OnProjectileChange();
  void Show();
  void Hide();
  void ShowText();
  void HideText();
  void GuideHand();
  bool CameraIn(const char* state) const;
  bool AnimBool(const char* name) const;

  engine::Ref<VehicleControllerV2> player;
  bool isEnabled = false;
  bool hasShownJump = false;
  bool hasShownFlip = false;
  bool hasShownProjectile = false;
  bool waitingToShow = false;
  bool isHalted = false;
  bool isShowing = false;
  RaceOnboardingPhase currentPhase = RaceOnboardingPhase::EnableOnboarding;
  std::string textId;
  std::function<bool()> canStartOnboarding;
  std::function<bool()> shouldHaltOnboarding;
  std::function<bool()> canFinishOnboarding;
  std::function<void()> onHaltOnboarding;
  std::function<void()> onResumeOnboarding;
  std::function<void()> onFinishOnboarding;
};

}  // namespace zk
