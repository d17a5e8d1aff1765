/*
 * Gives the characters their turns on screen, one at a time. Update counts down a random delay and
 * calls PlayNext, which places the character, starts its animation and schedules the slide out;
 * SlideEnded then moves to the next index and lets a new delay begin. Delay and slide run on
 * unscaled time, so a changed time scale does not affect them. The character's side decides which
 * graphic, sound handler and slide direction are used.
 */
#include "game/ui/AnimSpalshController.h"

#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/workshop/CharacterSplashData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(AnimSpalshController);

namespace {
// Null for a missing graphic or one without a RectTransform; callers then skip that side.
engine::RectTransform* Rect(engine::SkeletonGraphic* g) {
  return g ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}
}  // namespace

void AnimSpalshController::Visit(engine::FieldVisitor& v) {
  Field(v, "autoStart", autoStart);
  Field(v, "characters", characters);
  Field(v, "minimumDelay", minimumDelay);
  Field(v, "maximumDelay", maximumDelay);
  Field(v, "charLeft", charLeft);
  Field(v, "charRight", charRight);
  Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  Field(v, "handleSkeletonAudioEventsRight", handleSkeletonAudioEventsRight);
  Field(v, "charLeftInPosition", charLeftInPosition);
  Field(v, "charRightInPosition", charRightInPosition);
}

void AnimSpalshController::Start() {
  // Both wait out of sight until their turn.
  if (auto* r = Rect(charLeft)) r->SetAnchoredPosition({-kOutX, charLeftInPosition.y});
  if (auto* r = Rect(charRight)) r->SetAnchoredPosition({kOutX, charRightInPosition.y});
  if (autoStart) Activate();
}

void AnimSpalshController::Activate() {
  isActivated = true;
  // The first character comes on the next frame rather than after a whole delay.
  isCountingDown = true;
  animDelayTimer = 0.0f;
}

void AnimSpalshController::Update() {
  if (!isActivated || characters.empty()) return;
  // Draws a delay once per turn. Activate sets the flag itself, so its zero is not overwritten
  // here.
  if (!isCountingDown) {
    animDelayTimer = engine::Random::Range(minimumDelay, maximumDelay);
    isCountingDown = true;
  }
  animDelayTimer -= engine::Time::unscaledDeltaTime();
  // The timer keeps falling below zero while a character is on screen, and `isAnimInProgress`
  // holds back the next one. The next delay therefore counts from the end of the slide.
  if (animDelayTimer <= 0.0f && !isAnimInProgress) PlayNext();
}

void AnimSpalshController::PlayNext() {
  const int count = static_cast<int>(characters.size());
  // Wraps the index into the list, even a negative one: with 3 entries, 7 gives 1 and -1 gives 2.
  // The count is not zero, as Update returns early on an empty list.
  currChar = characters[static_cast<std::size_t>(((characterIndex % count) + count) % count)];
  if (!currChar || !currChar->referenceAnimation.skeletonData) {
    SlideEnded();  // an empty entry just passes its turn
    return;
  }
  const bool left = currChar->entrancePos == EntrancePosition::Left;
  engine::SkeletonGraphic* who = left ? charLeft : charRight;
  engine::RectTransform* rect = Rect(who);
  if (!who || !rect) {
    SlideEnded();
    return;
  }
  isAnimInProgress = true;
  who->SetSkeletonDataAsset(currChar->referenceAnimation.skeletonData);
  who->Initialize(true);
  // Bound on each turn, after the skeleton is set up and before the animation starts, so the
  // handler is in place for the first events.
  if (HandleSkeletonAudioEvents* voice =
          left ? handleSkeletonAudioEvents : handleSkeletonAudioEventsRight)
    voice->BindSkeletonAnimation(who);
  const glm::vec3 in = left ? charLeftInPosition : charRightInPosition;
  rect->SetAnchoredPosition({in.x, in.y});
  // Stays zero when the animation is not found; the character then slides out at once.
  float length = 0.0f;
  if (auto* state = who->animationState()) {
    if (auto* entry = state->SetAnimation(0, currChar->referenceAnimation.animationName, false)) {
      entry->SetMixDuration(0.0f);
      if (entry->animation()) length = entry->animation()->duration;
    }
  }
  // The slide starts 0.1 s before the animation ends: a length of 2 s gives a delay of 1.9 s and
  // an end at 2.4 s. Lengths under 0.1 s are held to a delay of zero.
  engine::Tweens::AnchorPosX(rect, left ? -kOutX : kOutX, kSlideSeconds)
      .SetDelay(std::max(0.0f, length - kSlideLead))
      .SetUnscaled()
      .OnComplete([this] { SlideEnded(); });
}

void AnimSpalshController::SlideEnded() {
  isCountingDown = false;
  isAnimInProgress = false;
  ++characterIndex;
}

// Changes positions only; the turn flags stay as they are, so later turns still come.
void AnimSpalshController::SendAllOut() {
  if (auto* r = Rect(charRight)) engine::Tweens::AnchorPosX(r, kOutX, kAllOutSeconds).SetUnscaled();
  if (auto* r = Rect(charLeft)) engine::Tweens::AnchorPosX(r, -kOutX, kAllOutSeconds).SetUnscaled();
}

}  // namespace zk
