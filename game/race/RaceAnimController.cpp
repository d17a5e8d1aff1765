/*
 * Brings two team characters onto the results screen and alternates their idle and celebration
 * animations. Show looks up the team of the selected vehicle and passes it to SetData, which
 * slides the old figures out; Swap then loads the new skeletons and AnimateIn slides them up. From
 * there Idle and Celebrate call each other through a timer held in phase, until Hide. The three
 * stored tweens are the shared state: KillAll ends them before a new sequence begins, so that an
 * old callback cannot cut into it.
 */
#include "game/race/RaceAnimController.h"

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/catalogue/MakeData.h"
#include "game/core/TransitoryLevelData.h"
#include "game/vehicle/VehicleData.h"
#include "game/workshop/Team.h"
#include "game/workshop/TeamMenuData.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(RaceAnimController);

void RaceAnimController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "charLeftDefaultPos", charLeftDefaultPos);
  engine::Field(v, "charRightDefaultPos", charRightDefaultPos);
  engine::Field(v, "makeData", makeData);
  engine::Field(v, "currentData", currentData);
  engine::Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  engine::Field(v, "handleSkeletonAudioEventsRight", handleSkeletonAudioEventsRight);
  engine::Field(v, "idleOnly", idleOnly);
  engine::Field(v, "minimumDelay", minimumDelay);
  engine::Field(v, "maximumDelay", maximumDelay);
}

namespace {

// Null when there is no graphic or its transform is not a RectTransform; callers then leave that
// character where it is.
engine::RectTransform* Rect(engine::SkeletonGraphic* g) {
  return g != nullptr ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}

void Play(engine::SkeletonGraphic* g, const char* name, bool loop) {
  if (g == nullptr || !g->valid()) return;
  if (engine::AnimationState* state = g->animationState()) state->SetAnimation(0, name, loop);
}

// Unscaled, so the slide runs even while game time is slowed or stopped. Without a rect the result
// is an empty tween.
engine::Tween MoveY(engine::SkeletonGraphic* g, float y, float seconds, bool snap = false) {
  engine::RectTransform* rt = Rect(g);
  if (rt == nullptr) return {};
  engine::Tween t = engine::Tweens::AnchorPosY(rt, y, seconds, snap);
  t.SetEase(engine::Ease::OutSine).SetUnscaled();
  return t;
}

}  // namespace

void RaceAnimController::Awake() {
  for (engine::SkeletonGraphic* g : {charLeft, charRight})
    if (g != nullptr) g->gameObject()->SetActive(false);
}

void RaceAnimController::Show(bool idle) {
  idleOnly = idle;
  for (engine::SkeletonGraphic* g : {charLeft, charRight}) {
    if (g == nullptr) continue;
    g->gameObject()->SetActive(true);
    if (engine::AnimationState* state = g->animationState()) state->SetDefaultMix(kMix);
  }
  TeamMenuData* data = nullptr;
  const VehicleData* vehicle = currentData != nullptr ? currentData->SelectedVehicle() : nullptr;
  // Without makeData the team stays null, and SetData then only moves the characters out of view.
  if (makeData != nullptr)
    data = makeData->GetTeamMenuDataById(vehicle && vehicle->team ? vehicle->team->Id() : "");
  SetData(data);
}

void RaceAnimController::SetData(TeamMenuData* data) {
  // Also stops a slide begun by Hide, whose completion would switch off the characters that Show
  // has just switched on.
  KillAll();
  if (data == nullptr) {
    leftMove = MoveY(charLeft, kOffScreenY, kMoveSeconds);
    rightMove = MoveY(charRight, kOffScreenY, kMoveSeconds);
    return;
  }
  selectedData = data;
  auto place = [](engine::SkeletonGraphic* g, glm::vec2 pos, glm::vec2 fallback) {
    // A stored position of exactly (0, 0) counts as not set and gives way to the default. Only x
    // lasts, since the slides that follow move y to kOffScreenY and then to 0.
    if (engine::RectTransform* rt = Rect(g))
      rt->SetAnchoredPosition(pos == glm::vec2(0.0f) ? fallback : pos);
  };
  place(charLeft, data->CharLeftPosResults(), charLeftDefaultPos);
  place(charRight, data->CharRightPosResults(), charRightDefaultPos);
  engine::Ref<RaceAnimController> self(this);
  leftMove = MoveY(charLeft, kOffScreenY, kSwapSeconds);
  // Both slides take kSwapSeconds, so the left one alone carries the callback and Swap runs once
  // for the pair. The Ref lets the callback notice that the controller is gone.
  leftMove.OnComplete([self] {
    if (self) self->Swap();
  });
  rightMove = MoveY(charRight, kOffScreenY, kSwapSeconds);
}

void RaceAnimController::Swap() {
  if (selectedData == nullptr) return;
  auto give = [](engine::SkeletonGraphic* g, engine::SkeletonData* skeleton,
                 HandleSkeletonAudioEvents* sounds) {
    // A character without a new skeleton keeps the one it has.
    if (g == nullptr || skeleton == nullptr) return;
    g->SetSkeletonDataAsset(skeleton);
    g->Initialize(true);
    g->SetUnscaledTime(true);
    // Show set the mix before the skeleton was replaced, so it is set again on the state found
    // after Initialize. The sound events are bound after it for the same reason.
    if (engine::AnimationState* state = g->animationState()) state->SetDefaultMix(kMix);
    if (sounds != nullptr) sounds->BindSkeletonAnimation(g);
  };
  give(charLeft, selectedData->charLeft, handleSkeletonAudioEvents);
  give(charRight, selectedData->charRight, handleSkeletonAudioEventsRight);
  AnimateIn();
}

void RaceAnimController::AnimateIn() {
  // The loop starts before the slide, so the characters are already moving as they rise.
  Play(charLeft, "idle", true);
  Play(charRight, "idle", true);
  engine::Ref<RaceAnimController> self(this);
  leftMove = MoveY(charLeft, 0.0f, kMoveSeconds, true);
  leftMove.OnComplete([self] {
    if (!self) return;
    // Read on arrival, not when the slide starts. Normally the characters celebrate first and idle
    // afterwards.
    if (self->idleOnly) {
      self->Idle();
    } else {
      self->Celebrate();
    }
  });
  rightMove = MoveY(charRight, 0.0f, kMoveSeconds, true);
}

void RaceAnimController::Idle() {
  celebrating = false;
  Play(charLeft, "idle", true);
  Play(charRight, "idle", true);
  // Keeps a single timer alive, whether this was reached from the slide or from Celebrate's timer.
  phase.Kill();
  if (idleOnly) return;
  engine::Ref<RaceAnimController> self(this);
  // Idle and celebration each last kPhaseSeconds, so at 3 seconds a full round takes 6.
  phase = engine::Tweens::DelayedCall(
      kPhaseSeconds,
      [self] {
        if (self) self->Celebrate();
      },
      true, gameObject());
}

void RaceAnimController::Celebrate() {
  celebrating = true;
  // Played once, not looped; Idle takes over when the timer runs out, however long the clip is.
  Play(charLeft, "celebration", false);
  Play(charRight, "celebration", false);
  phase.Kill();
  engine::Ref<RaceAnimController> self(this);
  phase = engine::Tweens::DelayedCall(
      kPhaseSeconds,
      [self] {
        if (self) self->Idle();
      },
      true, gameObject());
}

void RaceAnimController::Hide() {
  // Stops a pending Swap or phase change from bringing the characters back while they leave.
  KillAll();
  celebrating = false;
  engine::Ref<RaceAnimController> self(this);
  leftMove = MoveY(charLeft, kOffScreenY, kMoveSeconds);
  leftMove.OnComplete([self] {
    if (!self) return;
    // Switched off only after the slide, so the characters are seen leaving. Both slides last
    // equally long, so the left one's end serves for both.
    for (engine::SkeletonGraphic* g : {self->charLeft, self->charRight})
      if (g != nullptr) g->gameObject()->SetActive(false);
  });
  rightMove = MoveY(charRight, kOffScreenY, kMoveSeconds);
}

void RaceAnimController::KillAll() {
  leftMove.Kill();
  rightMove.Kill();
  phase.Kill();
}

void RaceAnimController::OnDestroy() {
  KillAll();
}

}  // namespace zk
