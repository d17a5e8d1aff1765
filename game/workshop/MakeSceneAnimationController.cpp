/*
 * Animates the two characters that lean into view and the workshop's tools. SetCharacters gives
 * the skeletons their team data. StartCharacterAnims then waits a random time, Appear shows one
 * character, and the end of its slide starts the next wait, so the cycle runs until
 * StopCharacterAnims breaks it. PlayToolFor picks a tool by the kind of station; the spanner also
 * travels to both wheels and home again.
 */
#include "game/workshop/MakeSceneAnimationController.h"

#include <optional>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/HandleSkeletonAudioEvents.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/BodyStation.h"
#include "game/workshop/PartStation.h"
#include "game/workshop/TeamMakeData.h"
#include "game/workshop/WheelStation.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(MakeSceneAnimationController);

void MakeSceneAnimationController::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "handleSkeletonAudioEvents", handleSkeletonAudioEvents);
  engine::Field(v, "minimumDelay", minimumDelay);
  engine::Field(v, "maximumDelay", maximumDelay);
  engine::Field(v, "charLeft", charLeft);
  engine::Field(v, "charRight", charRight);
  engine::Field(v, "blowerSkeleton", blowerSkeleton);
  engine::Field(v, "leverSkeleton", leverSkeleton);
  engine::Field(v, "polishSkeleton", polishSkeleton);
  engine::Field(v, "spannerSkeleton", spannerSkeleton);
  engine::Field(v, "spraySkeleton", spraySkeleton);
  engine::Field(v, "charLeftInPosition", charLeftInPosition);
  engine::Field(v, "charRightInPosition", charRightInPosition);
  engine::Field(v, "spannerStartPos", spannerStartPos);
  engine::Field(v, "makeVehicle", makeVehicle);
}

namespace {

// Null for a missing skeleton or one without a RectTransform, so callers need a single test.
engine::RectTransform* Rect(engine::SkeletonGraphic* g) {
  return g != nullptr ? dynamic_cast<engine::RectTransform*>(g->transform()) : nullptr;
}

}  // namespace

void MakeSceneAnimationController::SetCharacters(TeamMakeData* team) {
  if (team == nullptr) return;
  auto give = [this](engine::SkeletonGraphic* g, engine::SkeletonData* data) {
    // A team without data for one of the skeletons leaves that skeleton as it was.
    if (g == nullptr || data == nullptr) return;
    g->SetSkeletonDataAsset(data);
    g->Initialize(true);
    g->SetUnscaledTime(true);
    // Bound after Initialize, so the audio handler receives the skeleton with its new data in
    // place.
    if (handleSkeletonAudioEvents != nullptr) handleSkeletonAudioEvents->BindSkeletonAnimation(g);
  };
  give(charLeft, team->charLeft);
  give(charRight, team->charRight);
  give(blowerSkeleton, team->blowerAnim);
  give(leverSkeleton, team->leverAnim);
  give(polishSkeleton, team->polishAnim);
  give(spannerSkeleton, team->spannerAnim);
  give(spraySkeleton, team->sprayAnim);
  // The tools rest in their idle loop from the start, while the characters get no animation until
  // Appear. A tool without a valid skeleton is skipped before its state is touched.
  for (engine::SkeletonGraphic* tool :
       {blowerSkeleton, leverSkeleton, polishSkeleton, spannerSkeleton, spraySkeleton})
    if (tool != nullptr && tool->valid()) tool->animationState()->SetAnimation(0, "idle", true);
  // Replaces the position loaded by Visit with the one the spanner really has; PlaySpanner sends
  // it back there.
  if (engine::RectTransform* rt = Rect(spannerSkeleton))
    spannerStartPos = {rt->anchoredPosition(), 0.0f};
}

void MakeSceneAnimationController::StartCharacterAnims() {
  // A repeated call replaces the pending wait instead of starting a second cycle beside it.
  characterTween.Kill();
  engine::Ref<MakeSceneAnimationController> self(this);
  characterTween = engine::Tweens::DelayedCall(
      engine::Random::Range(minimumDelay, maximumDelay),
      [self] {
        if (self) self->Appear();
      },
      true, gameObject());
}

void MakeSceneAnimationController::Appear() {
  // An even chance for either side, drawn anew each time, so the same character can appear twice
  // running.
  const bool left = engine::Random::value() < 0.5f;
  engine::SkeletonGraphic* g = left ? charLeft : charRight;
  engine::RectTransform* rt = Rect(g);
  // The next wait is started only when the slide completes, so returning here schedules no further
  // appearance.
  if (rt == nullptr || !g->valid()) return;
  appearing = true;
  const glm::vec3 in = left ? charLeftInPosition : charRightInPosition;
  // The character is put in place at once; the visible entrance is left to the lean_in animation.
  rt->SetAnchoredPosition({in.x, in.y});
  float length = 0.0f;
  if (engine::TrackEntry* e = g->animationState()->SetAnimation(0, "lean_in", false)) {
    // No blending, so the pose left from the last appearance does not show through at the start.
    e->SetMixDuration(0.0f);
    length = e->animationEnd();
  }
  engine::Ref<MakeSceneAnimationController> self(this);
  // The slide out begins 0.1 seconds before the animation ends: a length of 1.5 gives a delay of
  // 1.4. Without a track entry the length is 0, and the max keeps the delay from going negative.
  // The left character leaves towards negative x, the right one towards positive x.
  slideTween = engine::Tweens::AnchorPosX(rt, left ? -kOutX : kOutX, 0.5f)
                   .SetDelay(std::max(0.0f, length - 0.1f))
                   .SetUnscaled()
                   .OnComplete([self] {
                     if (!self) return;
                     self->appearing = false;
                     self->StartCharacterAnims();
                   });
}

void MakeSceneAnimationController::StopCharacterAnims() {
  // The cycle is either waiting in characterTween or showing a character in slideTween, so both
  // are stopped.
  characterTween.Kill();
  slideTween.Kill();
  appearing = false;
  // Sends both characters out without asking which one was showing.
  if (engine::RectTransform* rt = Rect(charRight))
    engine::Tweens::AnchorPosX(rt, kOutX, 0.1f).SetUnscaled();
  if (engine::RectTransform* rt = Rect(charLeft))
    engine::Tweens::AnchorPosX(rt, -kOutX, 0.1f).SetUnscaled();
}

void MakeSceneAnimationController::PlayTool(engine::SkeletonGraphic* tool) {
  if (tool == nullptr || !tool->valid()) return;
  tool->animationState()->SetAnimation(0, "anim", false);
  // Queued behind the single run of the action, so the tool falls back to its idle loop by itself.
  tool->animationState()->AddAnimation(0, "idle", true, 0.0f);
}

void MakeSceneAnimationController::PlayToolFor(const Station* station) {
  // A null station fails all three casts, and no tool plays.
  if (dynamic_cast<const BodyStation*>(station) != nullptr) {
    PlayTool(leverSkeleton);
  } else if (dynamic_cast<const WheelStation*>(station) != nullptr) {
    PlaySpanner();
  } else if (dynamic_cast<const PartStation*>(station) != nullptr) {
    PlayTool(polishSkeleton);
  }
  // The paint and sticker stations play the spray and the blower themselves.
}

// Goes from world to screen through the main camera, then from screen into the space of the
// spanner's parent. Whenever a step is impossible the result is the spanner's start position, so
// the spanner stays at home instead of flying to a stray point.
glm::vec2 MakeSceneAnimationController::CanvasPointOf(glm::vec3 world) const {
  engine::RectTransform* rt = Rect(spannerSkeleton);
  const engine::Camera* camera = engine::Camera::main();
  if (rt == nullptr || camera == nullptr) return {spannerStartPos.x, spannerStartPos.y};
  auto* parent = dynamic_cast<engine::RectTransform*>(rt->parent());
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  if (parent == nullptr) return {spannerStartPos.x, spannerStartPos.y};
  auto* canvas = rt->gameObject()->GetComponentInParent<engine::Canvas>();
  const engine::Camera* uiCamera = canvas != nullptr ? canvas->worldCamera : nullptr;
  std::optional<glm::vec2> local = engine::RectTransform::ScreenPointToLocalPointInRectangle(
      *parent, {screen.x, screen.y}, uiCamera);
  return local ? *local : glm::vec2(spannerStartPos.x, spannerStartPos.y);
}

void MakeSceneAnimationController::PlaySpanner() {
  engine::RectTransform* rt = Rect(spannerSkeleton);
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  // The trip needs both wheel slots; with one missing, the spanner plays its action where it is.
  if (rt == nullptr || vehicle == nullptr || vehicle->frontWheelSlot == nullptr ||
      vehicle->rearWheelSlot == nullptr) {
    PlayTool(spannerSkeleton);
    return;
  }
  // Both targets are worked out once, before the trip, so a vehicle that moves meanwhile is not
  // followed.
  const glm::vec2 front = CanvasPointOf(vehicle->frontWheelSlot->transform()->position());
  const glm::vec2 rear = CanvasPointOf(vehicle->rearWheelSlot->transform()->position());
  const glm::vec2 home{spannerStartPos.x, spannerStartPos.y};
  engine::Ref<MakeSceneAnimationController> self(this);
  engine::Tweens::AnchorPos(rt, front, 0.1f).SetUnscaled();
  PlayTool(spannerSkeleton);
  // The trip in time: to the front wheel at 0 seconds, to the rear at 1 and home at 2, each move
  // taking 0.1. The action is played again at the rear wheel.
  engine::Tweens::DelayedCall(
      1.0f,
      [self, rt, rear, home] {
        if (!self) return;
        engine::Tweens::AnchorPos(rt, rear, 0.1f).SetUnscaled();
        self->PlayTool(self->spannerSkeleton);
        engine::Tweens::DelayedCall(
            1.0f,
            [self, rt, home] {
              if (self) engine::Tweens::AnchorPos(rt, home, 0.1f).SetUnscaled();
            },
            true, self->gameObject());
      },
      true, gameObject());
}

void MakeSceneAnimationController::OnDestroy() {
  // Only these two tweens are kept in members. The spanner's delayed calls are not, and they test
  // their reference to the controller instead.
  characterTween.Kill();
  slideTween.Kill();
}

}  // namespace zk
