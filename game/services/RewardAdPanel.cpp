/*
 * Runs a coins-for-a-video offer from the first check to the caller's continuation. Show keeps the
 * continuation, then either opens the panel or runs it straight away. A tap on yes leads through
 * Watch to the ad manager, whose answer arrives as Watched or Cancelled, and both paths end in
 * Close, which slides the panel out and then runs the continuation. `open` decides whether an
 * answer still counts, and `busy` keeps a second yes from starting another ad. Delayed steps hold
 * a Ref instead of a bare pointer, since the scene may be left while an ad or a slide is running.
 */
#include "game/services/RewardAdPanel.h"

#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/PlayerData.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RewardAdPanel);

void RewardAdPanel::Visit(engine::FieldVisitor& v) {
  Field(v, "playerData", playerData);
  Field(v, "rewardAmount", rewardAmount);
  Field(v, "adLocation", adLocation);
  Field(v, "image", image);
  Field(v, "background", background);
  Field(v, "panel", panel);
  Field(v, "before", before);
  Field(v, "after", after);
  Field(v, "noBtn", noBtn);
  Field(v, "yesBtn", yesBtn);
  Field(v, "amountText", amountText);
  Field(v, "thanksText", thanksText);
  Field(v, "hiddenPoint", hiddenPoint);
  Field(v, "seenPoint", seenPoint);
}

RewardAdPanel* RewardAdPanel::Offer(AdLocation location, std::function<void()> then,
                                    engine::GameObject* parent) {
  engine::Template* tmpl = engine::AssetDatabase::GetTemplate("RewardAdPanel");
  engine::GameObject* go =
      tmpl ? engine::Instantiate(tmpl, parent ? parent->transform() : nullptr) : nullptr;
  RewardAdPanel* offer = go ? go->GetComponent<RewardAdPanel>() : nullptr;
  if (!offer) {
    // The template made an object without this component, so the object is removed before the flow
    // goes on.
    if (go) engine::Destroy(go);
    if (then) then();
    return nullptr;
  }
  offer->adLocation = location;
  // The background may have been chosen from the template's own location, so it is chosen again
  // for the one asked for.
  offer->ApplyLocation();
  engine::Ref<engine::GameObject> life(go);
  offer->Show([life, then = std::move(then)] {
    if (life) engine::Destroy(life.get());
    if (then) then();
  });
  // Show may already have run the continuation, which destroys the object, so `life` is tested
  // before `offer` is touched. An offer that did not open gives null as well.
  return life && offer->IsOpen() ? offer : nullptr;
}

void RewardAdPanel::Awake() {
  if (!playerData) {
    // With no data wired in, the first PlayerData asset is used. If there is none, the pointer
    // stays null and OfferDue answers false, so no offer opens.
    const auto all = engine::AssetDatabase::GetAll<PlayerData>();
    if (!all.empty()) playerData = all.front();
  }
  if (yesBtn) yesBtn->onClick.Add(this, &RewardAdPanel::Watch);
  if (noBtn) noBtn->onClick.Add(this, &RewardAdPanel::Cancelled);
  ApplyLocation();
  // A number, the same in every language.
  const std::string amount = "+" + std::to_string(rewardAmount);
  if (amountText) amountText->SetText(amount);
  if (thanksText) thanksText->SetText(amount);
  if (before) before->SetActive(true);
  if (after) after->SetActive(false);
  if (panel) panel->gameObject()->SetActive(false);
  // The dimming catches stray taps only while the offer is up.
  if (image) image->raycastTarget = false;
}

void RewardAdPanel::OnDestroy() {
  // Gone mid-offer (its scene was left): the sound comes back as the player had it.
  RestoreSound();
}

void RewardAdPanel::ApplyLocation() {
  if (background) background->SetActive(adLocation == AdLocation::Race);
}

// Asking moves a counter in the player data, so this is no plain query: Show calls it once per
// offer and keeps the answer.
bool RewardAdPanel::OfferDue() {
  if (!playerData) return false;
  return adLocation == AdLocation::Make ? playerData->ShouldShowMakeAd()
                                        : playerData->ShouldShowRaceAd();
}

bool RewardAdPanel::AdReady() const {
  AdManager* ads = AdManager::exists() ? AdManager::Instance() : nullptr;
  if (!ads) return false;
  return adLocation == AdLocation::Make ? ads->IsMakeRewardAdReady() : ads->IsRaceRewardAdReady();
}

void RewardAdPanel::Show(std::function<void()> then) {
  callback = std::move(then);
  if (image) engine::Tweens::Fade(image, kDimAlpha, kFadeSeconds).From(0.0f).SetUnscaled();
  // The counter moves on every ask, whether or not an ad is ready.
  const bool due = OfferDue();
  if (due && AdReady()) {
    Open();
    return;
  }
  // Nothing will be shown, so the fade begun above must not go on darkening the screen.
  if (image) engine::Tweens::Kill(image);
  // Taken out of the member before it runs, because it may destroy this panel, as the one from
  // Offer does, or call Show again with a new continuation.
  auto run = std::move(callback);
  callback = nullptr;
  if (run) run();
}

void RewardAdPanel::Open() {
  open = true;
  busy = false;
  if (before) before->SetActive(true);
  if (after) after->SetActive(false);
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  // A slide left from an earlier close would compete with the new one for the panel's position.
  engine::Tweens::Kill(panel);
  if (image) {
    image->raycastTarget = true;
    engine::Tweens::Fade(image, kDimAlpha, kFadeSeconds).From(0.0f).SetUnscaled();
  }
  // The jump gives the slide its starting point: with the default points the panel goes from y =
  // -900 to y = 0 in one second.
  MovePanel(hiddenPoint, 0.0f);
  MovePanel(seenPoint, kOpenSeconds).SetEase(engine::Ease::OutCubic);
}

void RewardAdPanel::Watch() {
  if (!open || busy) return;
  // Set before the ad is asked for, so a second tap on yes returns at the check above.
  busy = true;
  MuteSound();
  if (AnalyticsManager::exists())
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
      analytics->TrackInteraction("ad acceptance click", "gameadclick");
  engine::Ref<RewardAdPanel> self(this);
  auto onSuccess = [self] {
    if (self) self->Watched();
  };
  auto onFailure = [self] {
    if (self) self->Cancelled();
  };
  AdManager* ads = AdManager::exists() ? AdManager::Instance() : nullptr;
  if (!ads) {
    // No manager counts as a failed ad: the panel closes, nothing is paid and the sound comes
    // back.
    Cancelled();
  } else if (adLocation == AdLocation::Make) {
    ads->ShowMakeRewardAd(onSuccess, onFailure);
  } else {
    ads->ShowRaceRewardAd(onSuccess, onFailure);
  }
}

// Pays and shows the thank-you. An answer that comes after the panel has closed stops at the
// `open` check and pays nothing. With 100 coins and a `rewardAmount` of 50 the player ends at 150.
void RewardAdPanel::Watched() {
  if (!open) return;
  if (playerData) playerData->SetNumCoins(playerData->NumCoins() + rewardAmount);
  if (before) before->SetActive(false);
  if (after) after->SetActive(true);
  RestoreSound();
  engine::Ref<RewardAdPanel> self(this);
  engine::Tweens::DelayedCall(
      kThanksSeconds,
      [self] {
        // If the panel was closed during the thank-you, Close finds `open` already false and does
        // nothing.
        if (self) self->Close();
      },
      true, this);
}

// Serves the no button, a failed ad and a missing ad manager alike, so it checks `open` but not
// `busy`, which Watch has set by the time an ad fails.
void RewardAdPanel::Cancelled() {
  if (!open) return;
  // "No" while an ad is playing is not possible; an ad that failed or was closed early ends here.
  busy = true;
  Close();
  RestoreSound();
}

void RewardAdPanel::Close() {
  if (!open) return;
  // Cleared before the slide starts, so a second Close during the slide returns early and the
  // continuation runs once.
  open = false;
  busy = true;
  if (image) {
    engine::Tweens::Kill(image);
    // The fade takes 0.5 s and the slide 0.75 s, so the backdrop is clear before the continuation
    // runs.
    engine::Tweens::Fade(image, 0.0f, kFadeSeconds).SetUnscaled();
  }
  engine::Ref<RewardAdPanel> self(this);
  auto finish = [self] {
    if (!self) return;
    // From here the panel is put back as Awake left it, ready for another Show, before the
    // continuation gets control.
    if (self->panel) self->panel->gameObject()->SetActive(false);
    if (self->image) self->image->raycastTarget = false;
    if (self->before) self->before->SetActive(true);
    if (self->after) self->after->SetActive(false);
    self->busy = false;
    auto run = std::move(self->callback);
    self->callback = nullptr;
    if (run) run();
  };
  if (!panel) {
    // There is no slide to wait for, so the continuation runs within this call.
    finish();
    return;
  }
  engine::Tweens::Kill(panel);
  MovePanel(hiddenPoint, kCloseSeconds).SetEase(engine::Ease::InCubic).OnComplete(finish);
}

// Needs a non-null `panel`; Open and Close check it first. Zero seconds places the panel at once
// and returns an empty tween, so an ease or a completion step is only chained to timed moves.
engine::Tween RewardAdPanel::MovePanel(glm::vec2 to, float seconds) {
  // A panel on a canvas moves by its anchored position, so the layout keeps it there.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(panel)) {
    if (seconds <= 0.0f) {
      rect->SetAnchoredPosition(to);
      return {};
    }
    return engine::Tweens::AnchorPos(rect, to, seconds).SetUnscaled();
  }
  if (seconds <= 0.0f) {
    panel->SetLocalPosition(glm::vec3(to, 0.0f));
    return {};
  }
  return engine::Tweens::LocalMove(panel, glm::vec3(to, 0.0f), seconds).SetUnscaled();
}

void RewardAdPanel::MuteSound() {
  // A second call would read the mute set here as the player's own choice and make it permanent.
  if (muted) return;
  // Remembered, so the player's own mute choice is what comes back afterwards.
  musicWasMuted = SoundManager::GetMusicMute();
  sfxWasMuted = SoundManager::GetSFXMute();
  SoundManager::SetMusicMute(true);
  SoundManager::SetSFXMute(true);
  muted = true;
}

void RewardAdPanel::RestoreSound() {
  // Does nothing unless MuteSound ran, so the end of an ad and OnDestroy can both call it without
  // undoing a later change by the player.
  if (!muted) return;
  muted = false;
  SoundManager::SetMusicMute(musicWasMuted);
  SoundManager::SetSFXMute(sfxWasMuted);
}

}  // namespace zk
