/*
 * Keeps one button in step with the race through events. Subscribe ties the race events to
 * UpdateUI, Hide and the two onboarding handlers; UpdateUI works out whether the button is usable
 * and passes the result to Show or Hide. Both compare against isShowing, so repeated events do not
 * replay a pop. Onboarding calls Show directly and so bypasses the usual conditions.
 */
#include "game/race/BananaSkinsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"
#include "game/race/HudMotion.h"
#include "game/race/RaceController.h"
#include "game/results/RaceInfoData.h"
#include "game/ui/HandPrompt.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(BananaSkinsUI);

void BananaSkinsUI::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "raceInfo", raceInfo);
  engine::Field(v, "raceController", raceController);
  engine::Field(v, "handPrompt", handPrompt);
  engine::Field(v, "bananaButton", bananaButton);
  engine::Field(v, "buttonHolder", buttonHolder);
}

void BananaSkinsUI::Subscribe(bool on) {
  if (raceInfo == nullptr) return;
  // Every handler is removed before it is added, so calling Subscribe(true) again does not leave a
  // second registration, and Subscribe(false) is just the first half.
  raceInfo->OnBananaChange.Remove(this, &BananaSkinsUI::UpdateUI);
  raceInfo->OnResumed.Remove(this, &BananaSkinsUI::UpdateUI);
  raceInfo->OnRaceSetupBegin.Remove(this, &BananaSkinsUI::Hide);
  raceInfo->OnRaceEnd.Remove(this, &BananaSkinsUI::Hide);
  raceInfo->OnPaused.Remove(this, &BananaSkinsUI::Hide);
  raceInfo->OnOnboardingStart.Remove(this, &BananaSkinsUI::StartOnboarding);
  raceInfo->OnOnboardingEnd.Remove(this, &BananaSkinsUI::StopOnboarding);
  if (!on) return;
  raceInfo->OnBananaChange.Add(this, &BananaSkinsUI::UpdateUI);
  raceInfo->OnResumed.Add(this, &BananaSkinsUI::UpdateUI);
  raceInfo->OnRaceSetupBegin.Add(this, &BananaSkinsUI::Hide);
  raceInfo->OnRaceEnd.Add(this, &BananaSkinsUI::Hide);
  raceInfo->OnPaused.Add(this, &BananaSkinsUI::Hide);
  raceInfo->OnOnboardingStart.Add(this, &BananaSkinsUI::StartOnboarding);
  raceInfo->OnOnboardingEnd.Add(this, &BananaSkinsUI::StopOnboarding);
}

void BananaSkinsUI::Start() {
  Subscribe(true);
  if (bananaButton != nullptr) btn = bananaButton->GetComponent<engine::Button>();
  if (btn != nullptr) btn->onClick.Add(this, &BananaSkinsUI::OnClick);
  // Claiming to be shown lets the first UpdateUI really hide the button: Hide returns early while
  // isShowing is false. If the button is usable, Show returns early and the holder stays as it is.
  isShowing = true;
  UpdateUI();
}

void BananaSkinsUI::OnDestroy() {
  Subscribe(false);
  // The button may be destroyed before this component, so it is checked before its event is
  // touched.
  if (btn != nullptr && !engine::IsGone(btn)) btn->onClick.Remove(this, &BananaSkinsUI::OnClick);
  btnPulseTween.Kill();
}

void BananaSkinsUI::UpdateUI() {
  const bool valid = raceInfo != nullptr && raceInfo->BananaSkins() > 0 &&
                     raceController != nullptr && raceController->NearestIsInRange() &&
                     !raceInfo->IsPaused();
  if (valid)
    Show();
  else
    Hide();
}

void BananaSkinsUI::Show() {
  if (isShowing || buttonHolder == nullptr) return;
  hud::PopIn(buttonHolder->transform());
  isShowing = true;
}

void BananaSkinsUI::Hide() {
  if (!isShowing || buttonHolder == nullptr) return;
  hud::PopOut(buttonHolder->transform(), true);
  isShowing = false;
}

void BananaSkinsUI::OnClick() {
  if (raceController != nullptr) raceController->BananaSkin();
  SoundManager::PlaySound("banana");
}

void BananaSkinsUI::GuideHand() {
  if (!isOnboarding || handPrompt == nullptr || bananaButton == nullptr) return;
  BananaSkinsUI* self = this;
  // GuideHand passes itself as the callback, so the hand prompt repeats until isOnboarding turns
  // false.
  handPrompt->GuideRacePressBtn(bananaButton->transform()->position(), [self] {
    if (self != nullptr) self->GuideHand();
  });
}

void BananaSkinsUI::StartOnboarding(RaceOnboardingPhase phase) {
  if (phase != RaceOnboardingPhase::Projectile) return;
  isOnboarding = true;
  // The lesson runs with the game frozen; the button must be there to be pressed.
  isShowing = false;
  // Clearing isShowing first makes Show play the pop even if the button was already up.
  Show();
  GuideHand();
  btnPulseTween.Kill();
  if (bananaButton != nullptr) {
    engine::Transform* t = bananaButton->transform();
    // The scale returns to 1 first, so a repeated start does not pulse from a half-grown size.
    // Each way takes 0.65 seconds, so 1 to 1.1 and back takes 1.3.
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    btnPulseTween = engine::Tweens::Scale(t, kPulseScale, kPulseSeconds)
                        .SetLoops(-1, engine::LoopType::Yoyo)
                        .SetUnscaled(true);
  }
}

void BananaSkinsUI::StopOnboarding(RaceOnboardingPhase phase) {
  if (phase != RaceOnboardingPhase::Projectile) return;
  // Cleared before Finish, so that a prompt callback arriving from then on finds the lesson over
  // and does not start the hand again.
  isOnboarding = false;
  if (handPrompt != nullptr) handPrompt->Finish();
  btnPulseTween.Kill();
  if (bananaButton != nullptr) bananaButton->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace zk
