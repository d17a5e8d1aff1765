/*
 * Teaches jumping, flipping and throwing a banana in the middle of a race, one lesson at a time.
 * TriggerOnboarding takes a phase, refuses repeats and stores the lesson as a set of callbacks.
 * Update then waits for the start condition, calls Show to freeze the game, and polls the
 * callbacks until Hide ends the lesson. The time scale and the player's input permission are
 * shared with the rest of the race, so these steps have to leave both usable. Update does nothing
 * until the EnableOnboarding phase has been triggered.
 */
#include "game/race/RaceOnboarding.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextElementLocaliser.h"
#include "game/race/RaceController.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"
#include "game/ui/HandPrompt.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceOnboarding);

void RaceOnboarding::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "handPrompt", handPrompt);
  engine::Field(v, "visualTransform", visualTransform);
  engine::Field(v, "helpText", helpText);
  engine::Field(v, "cameraStateAnimator", cameraStateAnimator);
  engine::Field(v, "raceController", raceController);
  engine::Field(v, "onboardingJumpTextID", onboardingJumpTextID);
  engine::Field(v, "onboardingFlipStartTextID", onboardingFlipStartTextID);
  engine::Field(v, "onboardingFlipTextID", onboardingFlipTextID);
  engine::Field(v, "onboardingProjectileTextID", onboardingProjectileTextID);
}

void RaceOnboarding::Awake() {
  isEnabled = hasShownJump = hasShownFlip = hasShownProjectile = false;
  waitingToShow = isHalted = isShowing = false;
  if (visualTransform != nullptr) visualTransform->SetActive(false);
  if (helpText != nullptr) helpText->color.a = 0.0f;
}

void RaceOnboarding::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  // Removing first means that a repeated Subscribe(true) doesn't register the handlers twice.
  raceInfo->OnVehicleSetupFinished.Remove(this, &RaceOnboarding::OnVehicleSetupFinished);
  raceInfo->OnOnboarding.Remove(this, &RaceOnboarding::TriggerOnboarding);
  raceInfo->OnBananaChange.Remove(this, &RaceOnboarding::OnProjectileChange);
  if (!on) return;
  raceInfo->OnVehicleSetupFinished.Add(this, &RaceOnboarding::OnVehicleSetupFinished);
  raceInfo->OnOnboarding.Add(this, &RaceOnboarding::TriggerOnboarding);
  raceInfo->OnBananaChange.Add(this, &RaceOnboarding::OnProjectileChange);
}

void RaceOnboarding::OnEnable() {
  Subscribe(true);
}

void RaceOnboarding::OnDisable() {
  Subscribe(false);
}

void RaceOnboarding::OnDestroy() {
  Subscribe(false);
}

void RaceOnboarding::OnVehicleSetupFinished(VehicleControllerV2* p) {
  player = p;
}

// The player's own animator is preferred to the scene's. A missing animator or parameter reads as
// false, so it can't hold up a lesson that waits for the flag to clear.
bool RaceOnboarding::AnimBool(const char* name) const {
  engine::Animator* a = player.get() != nullptr && player->CameraStateAnimator() != nullptr
                            ? player->CameraStateAnimator()
                            : cameraStateAnimator;
  return a != nullptr && a->HasParameter(name) && a->GetBool(name);
}

bool RaceOnboarding::CameraIn(const char* state) const {
  engine::Animator* a = player.get() != nullptr && player->CameraStateAnimator() != nullptr
                            ? player->CameraStateAnimator()
                            : cameraStateAnimator;
  // Without camera states there is no other state to wait out.
  return a == nullptr || a->layerCount() == 0 || a->CurrentStateName(0) == state;
}

void RaceOnboarding::TriggerOnboarding(RaceOnboardingPhase phase, VehicleControllerV2* p) {
  // A null racer leaves the known player in place, and a new one is taken over even when the
  // lesson itself is refused below.
  if (p != nullptr) player = p;
  if (waitingToShow || isShowing) return;
  // This first switch only turns away lessons already given. It runs before currentPhase changes,
  // because Show, Hide and GuideHand depend on that value.
  switch (phase) {
    case RaceOnboardingPhase::EnableOnboarding:
      if (isEnabled) return;
      break;
    case RaceOnboardingPhase::Flip:
      if (hasShownFlip) return;
      break;
    case RaceOnboardingPhase::Projectile:
      if (hasShownProjectile) return;
      break;
    default:
      if (hasShownJump) return;
      break;
  }
  currentPhase = phase;
  // Update calls the resume callback without checking it, and Show marks each lesson as halted, so
  // even a lesson that never asks for a halt needs an empty function here.
  auto none = [] {};
  switch (phase) {
    case RaceOnboardingPhase::EnableOnboarding:
      isEnabled = true;
      // Input stays blocked from here until Show opens it for a lesson.
      if (player.get() != nullptr) player->IsInputAllowed = false;
      return;
    case RaceOnboardingPhase::Flip:
      hasShownFlip = true;
      textId = onboardingFlipStartTextID;
      canStartOnboarding = [this] {
        return player.get() != nullptr && player->IsGrounded() && CameraIn("NormalDriving");
      };
      // The game stands still while the player isn't flipping. Pressing lets time run, and letting
      // go before a flip is counted freezes it again.
      shouldHaltOnboarding = [this] { return player.get() != nullptr && !player->IsFlipping; };
      canFinishOnboarding = [this] { return player.get() != nullptr && player->FlipCount > 0; };
      // A second halt means the press was released too early, so the text changes from the
      // starting instruction to the other flip text.
      onHaltOnboarding = [this] {
        textId = onboardingFlipTextID;
        ShowText();
        engine::Time::SetTimeScale(0);
      };
      onResumeOnboarding = [this] {
        HideText();
        engine::Time::SetTimeScale(1);
      };
      onFinishOnboarding = [this] { Hide(); };
      break;
    case RaceOnboardingPhase::Projectile:
      hasShownProjectile = true;
      textId = onboardingProjectileTextID;
      // Frozen with nobody to throw at, the child could never end the lesson: it waits until an
      // opponent is in range.
      canStartOnboarding = [this] {
        return raceInfo != nullptr && raceInfo->BananaSkins() == 1 &&
               (raceController == nullptr || raceController->NearestIsInRange());
      };
      shouldHaltOnboarding = [] { return false; };
      // The lesson ends when the last banana is used, which is also the moment the throw sets its
      // slow motion.
      canFinishOnboarding = [this] { return raceInfo == nullptr || raceInfo->BananaSkins() == 0; };
      onHaltOnboarding = none;
      onResumeOnboarding = none;
      onFinishOnboarding = [this] { Hide(); };
      break;
    default:
      hasShownJump = true;
      textId = onboardingJumpTextID;
      canStartOnboarding = [this] {
        return player.get() != nullptr && player->IsGrounded() && !AnimBool("landing") &&
               !AnimBool("flipping");
      };
      shouldHaltOnboarding = [] { return false; };
      canFinishOnboarding = [this] { return player.get() != nullptr && player->ShouldJump(); };
      onHaltOnboarding = none;
      onResumeOnboarding = none;
      onFinishOnboarding = [this] { Hide(); };
      break;
  }
  // The lesson is only armed here; Show follows from Update once canStartOnboarding holds.
  waitingToShow = true;
}

void RaceOnboarding::Update() {
  if (!isEnabled) return;
  if (waitingToShow && canStartOnboarding && canStartOnboarding()) {
    waitingToShow = false;
    Show();
  }
  if (!isShowing) return;
  // Finishing is tested before halting. When a flip has just been counted the player may no longer
  // be flipping, and testing the halt first would freeze the game again instead of ending the
  // lesson.
  if (canFinishOnboarding && canFinishOnboarding()) {
    isHalted = false;
    onFinishOnboarding();
  } else if (shouldHaltOnboarding && shouldHaltOnboarding() && !isHalted) {
    isHalted = true;
    onHaltOnboarding();
  } else if (isHalted && shouldHaltOnboarding && !shouldHaltOnboarding()) {
    // Halted by the lesson (the game frozen until the finger goes down): the finger is down.
    isHalted = false;
    onResumeOnboarding();
  }
}

void RaceOnboarding::GuideHand() {
  if (handPrompt == nullptr || !isShowing) return;
  // The banana lesson's hand belongs to the banana button.
  if (currentPhase == RaceOnboardingPhase::Projectile) return;
  // The hand sits at the middle of the width and 35% of the height: on a 1920 by 1080 screen that
  // is (960, 378).
  handPrompt->transform()->SetPosition(
      {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f, 0.0f});
  RaceOnboarding* self = this;
  // The prompt gets this as its callback, so the gesture can repeat until GuideHand finds that no
  // lesson is showing.
  auto again = [self] {
    if (self != nullptr) self->GuideHand();
  };
  if (currentPhase == RaceOnboardingPhase::Flip)
    handPrompt->GuideRaceLongTap(again);
  else
    handPrompt->GuideRaceTap(again);
}

void RaceOnboarding::Show() {
  engine::Time::SetTimeScale(0);
  if (visualTransform != nullptr) visualTransform->SetActive(true);
  ShowText();
  // The freeze made by Show counts as a halt, so the flip lesson resumes through the same branch
  // of Update as a later halt. The jump and banana lessons pass through that branch too, but their
  // empty resume leaves the game frozen until Hide.
  isHalted = true;
  isShowing = true;
  // The lesson can only be completed by the player's own action, so input must be open even though
  // time stands still.
  if (player.get() != nullptr) player->IsInputAllowed = true;
  GuideHand();
  if (raceInfo != nullptr) raceInfo->OnboardingStart(currentPhase);
}

void RaceOnboarding::Hide() {
  isHalted = false;
  // Cleared before the prompt is finished, so that a late call of its callback can't start the
  // hand again.
  isShowing = false;
  // Only the freeze is undone: the banana throw that ends its lesson runs in slow motion.
  if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1);
  HideText();
  if (handPrompt != nullptr && currentPhase != RaceOnboardingPhase::Projectile)
    handPrompt->Finish();
  if (visualTransform != nullptr) visualTransform->SetActive(false);
  // Once the jump has been taught, input closes after each lesson. With the flip still to come it
  // stays closed until the next Show; after the flip lesson it reopens by itself following a short
  // delay.
  if (hasShownJump && player.get() != nullptr) {
    player->IsInputAllowed = false;
    player->StopFlipping();
    if (hasShownFlip) {
      engine::Tweens::DelayedCall(
          kUnlockFlipsSeconds,
          [this] {
            if (player.get() != nullptr) player->IsInputAllowed = true;
          },
          true, this);
    }
  }
  if (raceInfo != nullptr) raceInfo->OnboardingEnd(currentPhase);
}

void RaceOnboarding::ShowText() {
  if (helpText == nullptr) return;
  // A fade still running from HideText would go on lowering the alpha of the new text.
  engine::Tweens::Kill(helpText);
  // With a localiser the id selects the copy; without one the id itself is shown as the text.
  if (auto* copy = helpText->GetComponent<TextElementLocaliser>())
    copy->SetNewCopyId(textId);
  else
    helpText->SetText(textId);
  helpText->color.a = 1.0f;
}

void RaceOnboarding::HideText() {
  if (helpText == nullptr) return;
  engine::Tweens::Kill(helpText);
  // Unscaled time keeps the fade at its normal pace during the banana's slow motion. Setting the
  // target is what lets Kill find this fade later.
  engine::Tweens::Fade(helpText, 0.0f, kTextFadeSeconds)
      .SetEase(engine::Ease::InCubic)
      .SetUnscaled(true)
      .SetTarget(helpText);
}

void RaceOnboarding::OnProjectileChange() {
  RaceOnboarding* self = this;
  // The count is read after the delay rather than at the change, so a banana used in the meantime
  // no longer asks for the lesson.
  engine::Tweens::DelayedCall(
      kProjectileDelay,
      [self] {
        if (self == nullptr || self->raceInfo == nullptr) return;
        if (self->raceInfo->BananaSkins() == 1)
          self->raceInfo->OnboardingHit(RaceOnboardingPhase::Projectile, nullptr);
      },
      true, this);
}

}  // namespace zk
