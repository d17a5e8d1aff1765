/*
 * Drives a small showcase scene from Start, with each part skipped when its scene field is unset.
 * The ball runs on one endless sequence, while the hero's wave is a chain: Start schedules the
 * first Wave, and each Wave schedules the next. All sounds go through Play and share the one
 * speaker.
 */
#include "engine/tween/demo/MotionDemo.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MotionDemo);

void MotionDemo::Visit(FieldVisitor& v) {
  Field(v, "ball", ball);
  Field(v, "hero", hero);
  Field(v, "badge", badge);
  Field(v, "burst", burst);
  Field(v, "speaker", speaker);
  Field(v, "boing", boing);
  Field(v, "step", step);
  Field(v, "chime", chime);
}

void MotionDemo::Play(AudioClip* clip) {
  // A missing speaker or clip means silence, so callers need not check.
  if (!speaker || !clip) return;
  speaker->clip = clip;
  speaker->Play();
}

void MotionDemo::Start() {
  if (ball) {
    // Drop with a bounce, squash on landing, rise again: one endless timeline.
    const glm::vec3 top = ball->localPosition();
    // With top.y at 3, the floor is at -1. The sequence later returns to top.y, so each loop
    // starts where the last one ended.
    const float floor = top.y - 4.0f;
    bounce_ = Tweens::CreateSequence(ball);
    bounce_.Append(Tweens::LocalMoveY(ball, floor, 1.0f).SetEase(Ease::OutBounce))
        .Join(Tweens::LocalRotate(ball, {0, 0, -180}, 1.0f).SetEase(Ease::OutQuad))
        .InsertCallback(0.36f, [this] { Play(boing); })
        .Append(Tweens::Scale(ball, glm::vec3(1.3f, 0.7f, 1.0f), 0.12f).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(ball, glm::vec3(1.0f), 0.3f).SetEase(Ease::OutElastic))
        .Append(Tweens::LocalMoveY(ball, top.y, 0.6f).SetEase(Ease::OutCubic))
        .Join(Tweens::LocalRotate(ball, {0, 0, 0}, 0.6f))
        .SetLoops(-1);
  }
  if (hero && hero->valid()) {
    auto* state = hero->animationState();
    state->SetDefaultMix(0.2f);
    state->SetAnimation(0, "in", false);
    state->AddAnimation(0, "idle", true, 0);
    state->OnEvent.Add(this, [this](TrackEntry*, const SkeletonEvent& e) {
      if (e.name == "step" || e.name == "land") Play(step);
    });
    Tweens::DelayedCall(
        1.4f, [this] { Wave(); }, false, this);
  }
  if (badge && badge->valid()) {
    badge->animationState()->SetAnimation(0, "wave", true);
    Transform* t = badge->transform();
    Tweens::Scale(t, t->localScale() * 1.1f, 0.65f).SetLoops(-1, LoopType::Yoyo);
  }
  if (burst) burst->Play();
}

// An unset or invalid hero returns before the next call is scheduled, which ends the chain.
void MotionDemo::Wave() {
  if (!hero || !hero->valid()) return;
  Play(chime);
  hero->animationState()->SetAnimation(0, "wave", false);
  hero->animationState()->AddAnimation(0, "idle", true, 0);
  Tweens::DelayedCall(
      3.0f, [this] { Wave(); }, false, this);
}

void MotionDemo::OnDestroy() {
  // The delayed calls carry `this` as their last argument, which ties them to this call.
  Tweens::Kill(this);
}

}  // namespace engine
