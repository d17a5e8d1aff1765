/*
 * Drops a pair of skeleton characters out of view and brings them back, swapping their skeletons
 * while they are down. SetData places them and calls AnimateOut, whose completion loads the new
 * assets and calls AnimateIn, which starts the call-and-answer loop once the left character has
 * arrived. Both directions first stop the running tweens and the loop. Moves and waits run on real
 * time, so they carry on while game time is stopped.
 */
#include "game/ui/GDPRAnimController.h"

#include <utility>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Random.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(GDPRAnimController);

namespace {

engine::RectTransform* Rect(engine::SkeletonGraphic* g) {
  return g ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}

// Queues the looping idle behind whatever track 0 is playing, so a one-shot started just before it
// runs to its end first.
void QueueIdle(engine::SkeletonGraphic* g) {
  if (g && g->animationState()) g->animationState()->AddAnimation(0, "idle", true, 0.0f);
}

void PlayOnceThenIdle(engine::SkeletonGraphic* g, const char* animation) {
  if (!g || !g->animationState()) return;
  g->animationState()->SetAnimation(0, animation, false);
  QueueIdle(g);
}

// An exact (0, 0) counts as not set and gives the fallback, while (0, 5) is used as it is.
glm::vec2 OrDefault(glm::vec2 stored, glm::vec2 fallback) {
  return stored == glm::vec2(0.0f) ? fallback : stored;
}

}  // namespace

void GDPRAnimController::Visit(engine::FieldVisitor& v) {
  Field(v, "minimumDelay", minimumDelay);
  Field(v, "maximumDelay", maximumDelay);
  Field(v, "charLeftDefaultPos", charLeftDefaultPos);
  Field(v, "charRightDefaultPos", charRightDefaultPos);
  Field(v, "charLeft", charLeft);
  Field(v, "charRight", charRight);
  Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  Field(v, "handleSkeletonAudioEventsRight", handleSkeletonAudioEventsRight);
  Field(v, "animOutTime", animOutTime);
  Field(v, "animInTime", animInTime);
}

void GDPRAnimController::Start() {
  QueueIdle(charLeft);
  QueueIdle(charRight);
}

void GDPRAnimController::StopRoutine() {
  if (routine_) StopCoroutine(routine_);
  routine_ = {};
}

void GDPRAnimController::StopMoves() {
  if (auto* r = Rect(charLeft)) engine::Tweens::Kill(r);
  if (auto* r = Rect(charRight)) engine::Tweens::Kill(r);
}

void GDPRAnimController::SetData(TeamMenuData* data) {
  StopRoutine();
  // With no team the characters just leave: selectedData keeps its earlier value, and nothing here
  // brings them back.
  if (!data) {
    AnimateOut(nullptr);
    return;
  }
  selectedData = data;
  if (auto* r = Rect(charLeft))
    r->SetAnchoredPosition(OrDefault(data->CharLeftPosGarage(), charLeftDefaultPos));
  if (auto* r = Rect(charRight))
    r->SetAnchoredPosition(OrDefault(data->CharRightPosGarage(), charRightDefaultPos));
  // The lambda keeps the raw data pointer until the drop ends, so the object must live at least
  // that long. A side without a new asset keeps its old skeleton.
  AnimateOut([this, data] {
    if (charLeft && data->charLeft) {
      charLeft->SetSkeletonDataAsset(data->charLeft);
      charLeft->Initialize(true);
      if (handleSkeletonAudioEvents) handleSkeletonAudioEvents->BindSkeletonAnimation(charLeft);
      QueueIdle(charLeft);
    }
    if (charRight && data->charRight) {
      charRight->SetSkeletonDataAsset(data->charRight);
      charRight->Initialize(true);
      if (handleSkeletonAudioEventsRight)
        handleSkeletonAudioEventsRight->BindSkeletonAnimation(charRight);
      QueueIdle(charRight);
    }
    AnimateIn();
  });
}

void GDPRAnimController::AnimateOut(std::function<void()> onOut) {
  StopMoves();
  StopRoutine();
  isIn_ = false;
  if (auto* r = Rect(charRight))
    engine::Tweens::AnchorPosY(r, kOutHeight, animOutTime)
        .SetEase(engine::Ease::OutSine)
        .SetUnscaled();
  // onOut hangs on the left character's tween alone, as both sides take animOutTime. Without a
  // left character it runs before this method returns.
  auto* left = Rect(charLeft);
  if (!left) {
    if (onOut) onOut();
    return;
  }
  auto tween = engine::Tweens::AnchorPosY(left, kOutHeight, animOutTime);
  tween.SetEase(engine::Ease::OutSine).SetUnscaled();
  if (onOut) tween.OnComplete(std::move(onOut));
}

void GDPRAnimController::AnimateIn() {
  StopMoves();
  StopRoutine();
  isIn_ = true;
  if (auto* r = Rect(charRight))
    engine::Tweens::AnchorPosY(r, 0.0f, animInTime, true)
        .SetEase(engine::Ease::OutSine)
        .SetUnscaled();
  auto start = [this] {
    // The first call comes sooner than the later ones.
    routine_ = StartCoroutine(
        CallAndResponse(engine::Random::Range(minimumDelay, maximumDelay - minimumDelay)));
  };
  if (auto* left = Rect(charLeft)) {
    engine::Tweens::AnchorPosY(left, 0.0f, animInTime, true)
        .SetEase(engine::Ease::OutSine)
        .SetUnscaled()
        .OnComplete(start);
  } else {
    start();
  }
}

engine::Routine GDPRAnimController::CallAndResponse(float firstWait) {
  float wait = firstWait;
  // Has no exit of its own; StopRoutine ends it. The turn flips only after a call has been
  // started, so stopping during a wait leaves the same side to call next.
  for (;;) {
    co_await engine::SecondsRealtime(wait);
    engine::SkeletonGraphic* caller = isLeftsTurn ? charLeft : charRight;
    engine::SkeletonGraphic* responder = isLeftsTurn ? charRight : charLeft;
    PlayOnceThenIdle(caller, "team_call");
    PlayOnceThenIdle(responder, "team_response");
    isLeftsTurn = !isLeftsTurn;
    // With both delays at 5 the next wait is 5 + 5 = 10 seconds.
    wait = engine::Random::Range(minimumDelay, maximumDelay) + kResponseExtraDelay;
  }
}

}  // namespace zk
