/*
 * Plays guide animations with a hand image as chains of timed steps, each started from the
 * callback of the one before. A guide calls Reset, which sets isRunning, then moves, presses or
 * drags, and hands the caller's onFinish down to the last step. Finish clears isRunning, which
 * turns the remaining moves, presses and fades into plain calls of their callbacks. Moves are
 * tweens on the transform and fades are tweens on the images, so each kind can be stopped without
 * the other.
 */
#include "game/ui/HandPrompt.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(HandPrompt);

void HandPrompt::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "handImage", handImage);
  engine::Field(v, "handUp", handUp);
  engine::Field(v, "handDown", handDown);
  engine::Field(v, "draggedImage", draggedImage);
}

// Hides the hand through its alpha and leaves its object active, so Reset and ShowHand only have
// to restore the colour.
void HandPrompt::Awake() {
  if (handImage == nullptr) handImage = GetComponent<engine::Image>();
  if (handImage != nullptr) handImage->color.a = 0.0f;
  if (draggedImage != nullptr) draggedImage->gameObject()->SetActive(false);
  isRunning = false;
}

// On a 1920 by 1080 screen this is (960, -540, 0).
glm::vec3 HandPrompt::ScreenBottomCenter() const {
  return {engine::Screen::width() * 0.5f, -engine::Screen::height() * 0.5f, 0.0f};
}

void HandPrompt::After(float seconds, Callback callback) {
  if (!callback) return;
  // The hand may go with its scene while a step waits: the callback then still runs, once.
  engine::Tweens::DelayedCall(seconds, std::move(callback), true, this);
}

void HandPrompt::Reset(glm::vec3 start) {
  Reset();
  transform()->SetPosition(start);
}

// Has to come before the steps of a guide: while isRunning is false, MoveTo and Press skip
// straight to their callbacks. Killing the image's tween stops a fade left by an earlier Finish
// from hiding the hand again.
void HandPrompt::Reset() {
  isRunning = true;
  if (handImage != nullptr) {
    engine::Tweens::Kill(handImage);
    handImage->color = engine::Color::white();
    if (handUp != nullptr) handImage->SetSprite(handUp);
  }
}

void HandPrompt::MoveTo(glm::vec3 target, float duration, Callback callback) {
  if (!isRunning) {
    if (callback) callback();
    return;
  }
  engine::Transform* t = transform();
  engine::Tweens::Kill(t);
  // A move with a callback aims 25 lower in y and rounds: (100.4, 200.6) becomes (100, 176). A
  // move without one goes to the exact point.
  const glm::vec3 to =
      callback ? glm::vec3(std::round(target.x), std::round(target.y - kAboveTarget), target.z)
               : target;
  auto tween = engine::Tweens::Move(t, to, duration);
  tween.SetEase(engine::Ease::OutCubic).SetUnscaled(true).SetTarget(t);
  if (callback) tween.OnComplete(std::move(callback));
}

// Holds the down sprite for the given time, lifts, then waits 0.25 seconds before the callback:
// 0.65 seconds in all for HandPress and 3.25 for LongPress.
void HandPrompt::Press(float seconds, Callback callback) {
  if (!isRunning) {
    if (callback) callback();
    return;
  }
  HandDown();
  HandPrompt* self = this;
  engine::Tweens::DelayedCall(
      seconds,
      [self, callback = std::move(callback)]() mutable {
        if (self == nullptr) {
          if (callback) callback();
          return;
        }
        self->HandUp();
        self->After(kAfterPressSeconds, std::move(callback));
      },
      true, this);
}

void HandPrompt::HandPress(Callback callback) {
  Press(kPressSeconds, std::move(callback));
}

void HandPrompt::LongPress(Callback callback) {
  Press(kLongPressSeconds, std::move(callback));
}

// onFinish is moved along the chain so that the last step, the fade, runs it. With GuidePress's
// two-second move the whole takes 2 + 0.4 + 0.25 + 1 = 3.65 seconds.
void HandPrompt::MoveAndPress(glm::vec3 target, float duration, Callback onFinish) {
  HandPrompt* self = this;
  MoveTo(target, duration, [self, onFinish = std::move(onFinish)]() mutable {
    if (self == nullptr) {
      if (onFinish) onFinish();
      return;
    }
    self->HandPress([self, onFinish = std::move(onFinish)]() mutable {
      if (self == nullptr) {
        if (onFinish) onFinish();
        return;
      }
      self->FadeHand(kFadeSeconds, std::move(onFinish));
    });
  });
}

// The duration applies to each of the two moves, so GuideDrag takes 2 + 2 + 1 = 5 seconds with the
// fade. Both moves have callbacks, so both ends get the same offset in MoveTo.
void HandPrompt::DragBetween(glm::vec3 start, glm::vec3 end, float duration, Callback onFinish) {
  HandPrompt* self = this;
  MoveTo(start, duration, [self, end, duration, onFinish = std::move(onFinish)]() mutable {
    if (self == nullptr) {
      if (onFinish) onFinish();
      return;
    }
    self->HandDown();
    self->MoveTo(end, duration, [self, onFinish = std::move(onFinish)]() mutable {
      if (self == nullptr) {
        if (onFinish) onFinish();
        return;
      }
      self->HandUp();
      self->FadeHand(kFadeSeconds, std::move(onFinish));
    });
  });
}

void HandPrompt::HandDown() {
  if (handImage != nullptr && handDown != nullptr) handImage->SetSprite(handDown);
}

void HandPrompt::HandUp() {
  if (handImage != nullptr && handUp != nullptr) handImage->SetSprite(handUp);
}

// Finish passes no callback, which is how its own fade gets past the early return below. With zero
// seconds or less the alpha is set directly, without a tween.
void HandPrompt::FadeHand(float seconds, Callback callback) {
  // A guide cut short by Finish() ends at once; Finish() fades the hand itself.
  if (!isRunning && callback) {
    callback();
    return;
  }
  if (handImage == nullptr) {
    if (callback) callback();
    return;
  }
  engine::Tweens::Kill(handImage);
  if (seconds <= 0.0f) {
    handImage->color.a = 0.0f;
    if (callback) callback();
    return;
  }
  auto tween = engine::Tweens::Fade(handImage, 0.0f, seconds);
  tween.SetEase(engine::Ease::OutCubic).SetUnscaled(true).SetTarget(handImage);
  if (callback) tween.OnComplete(std::move(callback));
}

void HandPrompt::HideHand(Callback callback) {
  FadeHand(0.0f, std::move(callback));
}

void HandPrompt::ShowHand() {
  if (handImage != nullptr) handImage->color = engine::Color::white();
}

void HandPrompt::Finish() {
  // Cleared before the moves are completed, because their callbacks go on to MoveTo, Press and
  // FadeHand. With the flag still set, those would start new steps instead of passing straight on
  // to onFinish.
  isRunning = false;
  // Completing the moves runs what waits on them at once, so every guide still finishes.
  engine::Tweens::Complete(transform());
  FadeHand(kFinishFadeSeconds, {});
  if (draggedImage != nullptr) {
    engine::GameObject* dragged = draggedImage->gameObject();
    engine::Tweens::Fade(draggedImage, 0.0f, kFinishFadeSeconds)
        .SetUnscaled(true)
        .SetTarget(draggedImage)
        .OnComplete([dragged] { dragged->SetActive(false); });
  }
}

void HandPrompt::GuidePress(glm::vec3 position, Callback onFinish) {
  Reset(ScreenBottomCenter());
  MoveAndPress(position, kMoveSeconds, std::move(onFinish));
}

void HandPrompt::GuideDrag(glm::vec3 start, glm::vec3 end, Callback onFinish) {
  Reset(ScreenBottomCenter());
  DragBetween(start, end, kMoveSeconds, std::move(onFinish));
}

void HandPrompt::GuidePictureDrag(glm::vec3 start, glm::vec3 end, engine::Sprite* picture,
                                  glm::vec2 size, Callback onFinish) {
  // Reset comes first because StartDrag does nothing while isRunning is false.
  Reset(ScreenBottomCenter());
  MoveAndDrag(start, end, kMoveSeconds, picture, size, std::move(onFinish));
}

void HandPrompt::StartDrag(engine::Sprite* picture, glm::vec2 size) {
  if (!isRunning || draggedImage == nullptr) return;
  // Drops a fade still running from Finish, whose completion would switch the new picture off.
  engine::Tweens::Kill(draggedImage);
  draggedImage->gameObject()->SetActive(true);
  draggedImage->SetSprite(picture);
  draggedImage->color = engine::Color(1.0f, 1.0f, 1.0f, 0.5f);
  if (auto* rt = dynamic_cast<engine::RectTransform*>(draggedImage->transform()))
    rt->SetSizeDelta(size);
}

void HandPrompt::StopDrag() {
  if (draggedImage == nullptr) return;
  draggedImage->SetSprite(static_cast<engine::Sprite*>(nullptr));
  draggedImage->gameObject()->SetActive(false);
}

// Changes only the alpha; switching the object off is left to StopDrag. A missing or inactive
// picture calls back at once.
void HandPrompt::FadeDrag(float seconds, Callback callback) {
  if (draggedImage == nullptr || !draggedImage->gameObject()->activeSelf()) {
    if (callback) callback();
    return;
  }
  engine::Tweens::Kill(draggedImage);
  auto tween = engine::Tweens::Fade(draggedImage, 0.0f, seconds);
  tween.SetEase(engine::Ease::OutCubic).SetUnscaled(true).SetTarget(draggedImage);
  if (callback) tween.OnComplete(std::move(callback));
}

void HandPrompt::MoveAndDrag(glm::vec3 start, glm::vec3 end, float duration,
                             engine::Sprite* picture, glm::vec2 size, Callback onFinish) {
  StartDrag(picture, size);
  HandPrompt* self = this;
  DragBetween(start, end, duration, [self, onFinish = std::move(onFinish)]() mutable {
    self->FadeDrag(0.0f, {});
    self->StopDrag();
    if (onFinish) onFinish();
  });
}

void HandPrompt::GuideRacePressBtn(glm::vec3 position, Callback onFinish) {
  GuidePress(position, std::move(onFinish));
}

// Resets without a position, so the hand presses where it last stood, and this guide does not fade
// it afterwards. onFinish comes after 0.4 + 0.25 + 2 = 2.65 seconds.
void HandPrompt::GuideRaceTap(Callback onFinish) {
  Reset();
  HandPrompt* self = this;
  HandPress([self, onFinish = std::move(onFinish)]() mutable {
    if (self == nullptr) {
      if (onFinish) onFinish();
      return;
    }
    self->After(kRaceWaitSeconds, std::move(onFinish));
  });
}

// The long hold makes this 3 + 0.25 + 2 = 5.25 seconds.
void HandPrompt::GuideRaceLongTap(Callback onFinish) {
  Reset();
  HandPrompt* self = this;
  LongPress([self, onFinish = std::move(onFinish)]() mutable {
    if (self == nullptr) {
      if (onFinish) onFinish();
      return;
    }
    self->After(kRaceWaitSeconds, std::move(onFinish));
  });
}

}  // namespace zk
