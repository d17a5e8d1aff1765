/*
 * Runs one button's picture, clickability and scale. MoveStart, Grow and PlayUnlock each begin
 * with Kill, so a new animation never competes with an earlier one for the same scale. The tweens
 * use unscaled time and carry the owner given to Init as their target. The button is tested before
 * use, so calls made without one start no animation.
 */
#include "game/results/SelectPlayButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"

namespace zk {

void SelectPlayButton::Init(engine::Button* b, engine::Sprite* play, engine::Sprite* lock, Sizes s,
                            const engine::Object* o) {
  button = b;
  image = b != nullptr ? b->gameObject()->GetComponent<engine::Image>() : nullptr;
  playSprite = play;
  lockSprite = lock;
  sizes = s;
  owner = o;
}

void SelectPlayButton::Kill() {
  tween.Kill();
  tweenBack.Kill();
}

void SelectPlayButton::SetState(bool locked, bool justUnlocked) {
  if (!button) return;
  const bool closed = locked || justUnlocked;
  if (image != nullptr) image->SetSprite(closed ? lockSprite : playSprite);
  button->SetInteractable(!closed);
}

void SelectPlayButton::SetScale(float scale) {
  if (button) button->transform()->SetLocalScale(glm::vec3(scale));
}

void SelectPlayButton::MoveStart() {
  Kill();
  // Normally the unlock's completion clears this flag. A move that cuts the unlock short must
  // clear it here, or SelectScreenBase would go on refusing state updates and plays.
  unlocking = false;
  if (!button) return;
  tween = engine::Tweens::Scale(button->transform(), 0.0f, 0.2f).SetUnscaled().SetTarget(owner);
}

void SelectPlayButton::Grow() {
  Kill();
  if (!button) return;
  // The scale is set outright first, so the spring has a known start: a rest of 0.3 grows from
  // 0.24 to 0.3.
  SetScale(0.8f * sizes.rest);
  tween = engine::Tweens::Scale(button->transform(), sizes.rest, 1.0f)
              .SetEase(engine::Ease::OutElastic)
              .SetUnscaled()
              .SetTarget(owner);
}

void SelectPlayButton::PlayUnlock() {
  Kill();
  if (!button) return;
  // The lock stays up and the button dead during the growth; the completion below swaps the
  // picture at the peak.
  SetState(true, true);
  unlocking = true;
  engine::Ref<engine::Button> b = button;
  // The peak is relative to the resting size: a rest of 0.3 with an unlockScale of 1.5 peaks at
  // 0.45.
  tween = engine::Tweens::Scale(button->transform(), sizes.unlockScale * sizes.rest,
                                sizes.unlockSeconds)
              .SetDelay(sizes.unlockDelay)
              .SetEase(engine::Ease::OutSine)
              .SetUnscaled()
              .SetTarget(owner)
              .OnComplete([this, b] {
                if (!b) return;
                SoundManager::PlaySound("unlock");
                SoundManager::PlaySound("trophy");
                SetState(false, false);
                unlocking = false;
                // The settling has its own handle because it starts while the completion of the
                // first tween is still running; Kill stops both.
                tweenBack = engine::Tweens::Scale(b->transform(), sizes.rest, 1.2f)
                                .SetEase(engine::Ease::OutElastic)
                                .SetUnscaled()
                                .SetTarget(owner);
              });
}

bool SelectPlayButton::Clickable() const {
  return button && button->interactable();
}

}  // namespace zk
