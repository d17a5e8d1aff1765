/*
 * Runs the pair of team characters as a chain of tweens and timers. SetData sends the current pair
 * down, the end of the left slide calls SwapCharacters to load the new skeletons, AnimateIn raises
 * them, and StartAnimating begins a chat that reschedules itself after each exchange. Just the
 * left character's slides carry the chain on; the right one's run alongside. A new SetData kills
 * the chat timer and replaces both slides, so it may be called in the middle of the chain.
 */
#include "game/vehicle/GarageAnimController.h"

#include <cmath>
#include <functional>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Random.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/catalogue/MakeData.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(GarageAnimController);

namespace {

constexpr float kLaterChatExtra = 5.0f;

// A team position of about (0, 0) counts as not set, and SetData then takes the default position
// instead.
bool IsZero(glm::vec2 p) {
  return std::fabs(p.x) < 1e-5f && std::fabs(p.y) < 1e-5f;
}

void PlayIdle(engine::SkeletonGraphic* who) {
  if (!who || !who->valid()) return;
  if (auto* state = who->animationState()) state->SetAnimation(0, "idle", true);
}

}  // namespace

void GarageAnimController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "minimumDelay", minimumDelay);
  engine::Field(v, "maximumDelay", maximumDelay);
  engine::Field(v, "charLeftDefaultPos", charLeftDefaultPos);
  engine::Field(v, "charRightDefaultPos", charRightDefaultPos);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  engine::Field(v, "handleSkeletonAudioEventsRight", handleSkeletonAudioEventsRight);
}

void GarageAnimController::Start() {
  PlayIdle(charLeft);
  PlayIdle(charRight);
}

// Each character has one slide at a time: the old tween in its slot is killed before a new one
// starts. If there is no character or no RectTransform, done runs at once, so a missing left
// character does not stop the chain in SetData. Slides are unscaled, so they ignore the game's
// time scale.
void GarageAnimController::Slide(engine::SkeletonGraphic* who, float y, float seconds,
                                 bool snapping, std::function<void()> done) {
  engine::Tween& slot = who == charLeft ? leftSlide : rightSlide;
  slot.Kill();
  auto* rect = who ? dynamic_cast<engine::RectTransform*>(who->transform()) : nullptr;
  if (!rect) {
    if (done) done();
    return;
  }
  auto tween = engine::Tweens::AnchorPosY(rect, y, seconds, snapping);
  tween.SetEase(engine::Ease::OutSine).SetUnscaled();
  if (done) tween.OnComplete(std::move(done));
  slot = tween;
}

void GarageAnimController::SetData(TeamMenuData* teamMenuData) {
  chatTimer.Kill();
  isIn = false;
  // No team: both go down with no callback, so nothing is swapped in afterwards.
  if (!teamMenuData) {
    selectedData = nullptr;
    Slide(charLeft, kDownY, 0.5f, false, nullptr);
    Slide(charRight, kDownY, 0.5f, false, nullptr);
    return;
  }
  selectedData = teamMenuData;
  leftUp = IsZero(teamMenuData->CharLeftPosGarage()) ? charLeftDefaultPos
                                                     : teamMenuData->CharLeftPosGarage();
  rightUp = IsZero(teamMenuData->CharRightPosGarage()) ? charRightDefaultPos
                                                       : teamMenuData->CharRightPosGarage();
  // They leave where they stand, then the new pair comes up at its own places.
  Slide(charLeft, kDownY, 0.2f, false, [this] { SwapCharacters(); });
  Slide(charRight, kDownY, 0.2f, false, nullptr);
}

void GarageAnimController::SwapCharacters() {
  if (!selectedData) return;
  auto dress = [](engine::SkeletonGraphic* who, engine::SkeletonData* data, glm::vec2 up,
                  HandleSkeletonAudioEvents* voice) {
    if (!who) return;
    who->SetSkeletonDataAsset(data);
    // The voice binding and the idle animation follow Initialize, so that they apply to the
    // skeleton data just assigned.
    who->Initialize(true);
    if (voice) voice->BindSkeletonAnimation(who);
    PlayIdle(who);
    // Just x jumps to the new place; y stays where the slide down left it, and AnimateIn then
    // moves the character straight up.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(who->transform()))
      rect->SetAnchoredPosition({up.x, rect->anchoredPosition().y});
  };
  dress(charLeft, selectedData->charLeft, leftUp, handleSkeletonAudioEvents);
  dress(charRight, selectedData->charRight, rightUp, handleSkeletonAudioEventsRight);
  AnimateIn();
}

void GarageAnimController::AnimateIn() {
  Slide(charLeft, leftUp.y, 0.5f, true, [this] { StartAnimating(); });
  Slide(charRight, rightUp.y, 0.5f, true, nullptr);
}

void GarageAnimController::StartAnimating() {
  isIn = true;
  ScheduleChat(true);
}

// The first wait drops the minimum delay and later waits add kLaterChatExtra. With both delays at
// 5 the roll is 5, so the first chat comes after 5 - 5 = 0 seconds and the next ones after 5 + 5 =
// 10. Delays given in reverse order still roll in a valid range, and a negative result becomes 0.
void GarageAnimController::ScheduleChat(bool first) {
  chatTimer.Kill();
  const float lo = std::min(minimumDelay, maximumDelay);
  const float hi = std::max(minimumDelay, maximumDelay);
  float wait = engine::Random::Range(lo, hi);
  wait = first ? wait - minimumDelay : wait + kLaterChatExtra;
  chatTimer = engine::Tweens::DelayedCall(
      std::max(0.0f, wait), [this] { Chat(); }, true, this);
}

// One character calls while the other responds, and both queue idle behind their line. The roles
// then swap; SetData does not reset isLeftsTurn, so the turn carries over to the next team.
void GarageAnimController::Chat() {
  engine::SkeletonGraphic* caller = isLeftsTurn ? charLeft : charRight;
  engine::SkeletonGraphic* responder = isLeftsTurn ? charRight : charLeft;
  auto play = [](engine::SkeletonGraphic* who, const char* name) {
    if (!who || !who->valid()) return;
    if (auto* state = who->animationState()) {
      state->SetAnimation(0, name, false);
      state->AddAnimation(0, "idle", true, 0.0f);
    }
  };
  play(caller, "team_call");
  play(responder, "team_response");
  ++chatsPlayed;
  isLeftsTurn = !isLeftsTurn;
  ScheduleChat(false);
}

}  // namespace zk
