/*
 * Turns the player's queued unlock notifications into one timed sequence of pictures. Show empties
 * the queue while building the sequence, so playback works from captured sprites and not from the
 * queue. The continue button leads to Hide, which shrinks the panel and then calls Close;
 * HideInstant goes to Close directly. Close is the one place that ends a showing and raises
 * OnComplete. The sequence and the two tweens are kept as members so that they can be killed
 * before a new showing or on destruction.
 */
#include "game/catalogue/UnlockScreen.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/core/PlayerData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(UnlockScreen);

void UnlockScreen::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "playerData", playerData);
  engine::Field(v, "panel", panel);
  engine::Field(v, "vehicleImage", vehicleImage);
  engine::Field(v, "cupImage", cupImage);
  engine::Field(v, "worldHolder", worldHolder);
  engine::Field(v, "worldImage", worldImage);
  engine::Field(v, "continueBtn", continueBtn);
  engine::Field(v, "bodySprites", bodySprites);
  engine::Field(v, "worldImages", worldImages);
  engine::Field(v, "cupSprites", cupSprites);
}

void UnlockScreen::Awake() {
  if (panel != nullptr) panel->SetActive(false);
}

void UnlockScreen::OnDestroy() {
  // The pictures may be gone already: only this screen's own timeline and tweens.
  unlockSequence.Kill();
  panelTween.Kill();
  continueTween.Kill();
  if (continueBtn) continueBtn->onClick.Remove(this, &UnlockScreen::Hide);
}

void UnlockScreen::StopAnimations() {
  unlockSequence.Kill();
  panelTween.Kill();
  continueTween.Kill();
  for (engine::Image* image : {vehicleImage, cupImage})
    if (image != nullptr) engine::Tweens::Kill(image->transform());
  if (worldHolder != nullptr) engine::Tweens::Kill(worldHolder->transform());
}

void UnlockScreen::Show() {
  std::vector<UnlockNotification>* queue =
      playerData != nullptr ? &playerData->UnlockNotifications() : nullptr;
  // With nothing to show, OnUnlockStart is not raised, but OnComplete still is, through
  // HideInstant and Close, so a waiting caller can go on.
  if (queue == nullptr || queue->empty()) {
    HideInstant();
    return;
  }
  showing = true;
  OnUnlockStart.Invoke();
  StopAnimations();
  if (panel != nullptr) {
    panel->SetActive(true);
    panel->transform()->SetLocalScale(glm::vec3(0.8f));
    panelTween = engine::Tweens::Scale(panel->transform(), 1.0f, 1.2f)
                     .SetEase(engine::Ease::OutElastic)
                     .SetUnscaled()
                     .SetTarget(gameObject());
  }
  // All pictures start hidden; each one is switched on by its own callback in the sequence.
  for (engine::Image* image : {vehicleImage, cupImage})
    if (image != nullptr) image->gameObject()->SetActive(false);
  if (worldHolder != nullptr) worldHolder->SetActive(false);

  unlockSequence = engine::Tweens::CreateSequence(gameObject());
  unlockSequence.SetUnscaled();
  const int count = static_cast<int>(queue->size());
  // Taken from the back, so the newest comes first. Three notifications start at 0.5, 3.75 and 7.0
  // seconds.
  for (int k = 0; k < count; ++k) {
    // Copied, because pop_back destroys the element in the queue.
    const UnlockNotification note = queue->back();
    queue->pop_back();
    const float t = kFirstAt + kEvery * static_cast<float>(k);
    const bool oldest = k == count - 1;
    const bool world = note.Type() == UnlockNotificationType::World;
    engine::Image* picture =
        world ? worldImage : (note.Type() == UnlockNotificationType::Cup ? cupImage : vehicleImage);
    // The notification is used up and its time slot stays empty, as t depends on k alone.
    if (picture == nullptr) continue;
    engine::Transform* grows =
        world && worldHolder != nullptr ? worldHolder->transform() : picture->transform();
    // A world rests at a quarter scale, other pictures at full scale. For a world the holder is
    // what grows, if there is one.
    const float from = world ? 0.2f : 0.6f;
    const float to = world ? 0.25f : 1.0f;
    engine::GameObject* holder = world ? worldHolder : nullptr;
    engine::Sprite* sprite = note.UnlockSprite();
    unlockSequence.InsertCallback(t, [picture, holder, grows, from, sprite] {
      picture->SetSprite(sprite);
      if (holder != nullptr) holder->SetActive(true);
      picture->gameObject()->SetActive(true);
      grows->SetLocalScale(glm::vec3(from));
      SoundManager::PlaySound("trophy");
    });
    unlockSequence.Insert(t, engine::Tweens::Scale(grows, to, 1.2f)
                                 .From(glm::vec3(from))
                                 .SetEase(engine::Ease::OutElastic));
    // The oldest is played last and gets no hiding step, so it stays on view until the screen
    // closes.
    if (oldest) continue;
    unlockSequence.Insert(t + kHideAfter, engine::Tweens::Scale(grows, 0.0f, 0.25f));
    // Switched off before the next picture starts, since both may use the same image. For k = 0
    // the shrink begins at 3.5, the image goes off at 3.7 and the next one appears at 3.75.
    unlockSequence.InsertCallback(t + kHideAfter + 0.2f, [picture, holder] {
      if (holder != nullptr) holder->SetActive(false);
      picture->gameObject()->SetActive(false);
      picture->SetSprite(static_cast<engine::Sprite*>(nullptr));
    });
  }
  if (continueBtn) {
    continueBtn->transform()->SetLocalScale(glm::vec3(0.0f));
    continueBtn->onClick.Add(this, &UnlockScreen::Hide);
    engine::Ref<engine::Button> button = continueBtn;
    // The delay does not depend on the count, so the button can appear while later pictures are
    // still to come. continueTween holds first this delay and then the growth, so one Kill stops
    // whichever is running.
    continueTween = engine::Tweens::DelayedCall(
        kContinueAfter,
        [this, button] {
          // The button may have been destroyed during the delay.
          if (!button) return;
          button->transform()->SetLocalScale(glm::vec3(0.8f));
          continueTween = engine::Tweens::Scale(button->transform(), 1.0f, 1.2f)
                              .SetEase(engine::Ease::OutElastic)
                              .SetUnscaled()
                              .SetTarget(gameObject());
        },
        true, gameObject());
  }
}

void UnlockScreen::Hide() {
  // Unsubscribed first, so another press during the closing shrink does not start Hide again.
  if (continueBtn) continueBtn->onClick.Remove(this, &UnlockScreen::Hide);
  // Drops notifications queued since Show took its own.
  if (playerData != nullptr) playerData->UnlockNotifications().clear();
  StopAnimations();
  if (panel == nullptr || !panel->activeSelf()) {
    Close();
    return;
  }
  // The tween may finish after this component is destroyed, so the callback holds a Ref and tests
  // it.
  engine::Ref<UnlockScreen> self(this);
  panelTween = engine::Tweens::Scale(panel->transform(), 0.0f, 0.3f)
                   .SetEase(engine::Ease::OutQuart)
                   .SetUnscaled()
                   .SetTarget(gameObject())
                   .OnComplete([self] {
                     if (self) self->Close();
                   });
}

void UnlockScreen::HideInstant() {
  if (continueBtn) continueBtn->onClick.Remove(this, &UnlockScreen::Hide);
  if (playerData != nullptr) playerData->UnlockNotifications().clear();
  StopAnimations();
  Close();
}

void UnlockScreen::Close() {
  showing = false;
  // Subscribers may subscribe again from their handlers (the next Show): drop first.
  engine::Event<> complete = std::move(OnComplete);
  OnComplete = engine::Event<>();
  OnUnlockStart.RemoveAll();
  if (panel != nullptr) panel->SetActive(false);
  // Raised last, so a handler that calls Show at once does not have its panel switched off again
  // by this call.
  complete.Invoke();
}

}  // namespace zk
