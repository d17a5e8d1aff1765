/*
 * Listens to one skeletal animation's events and plays the bank clips that share an event's name.
 * Both public overloads reduce their component to an owner and a state, and destroying this
 * component ends the subscription.
 */
#include "game/audio/HandleSkeletonAudioEvents.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonEvent.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/audio/AudioClip.h"
#include "engine/serial/FieldVisitor.h"
#include "game/audio/AudioData.h"
#include "game/audio/SoundManager.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(GameSkeletonAudioEvents);
ENGINE_REGISTER_COMPONENT(HandleSkeletonAudioEvents);

void SkeletonAudioEventsBase::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "audioBank", audioBank);
  engine::Field(v, "randomPitchOffset", randomPitchOffset);
}

void SkeletonAudioEventsBase::BindSkeletonAnimation(engine::SkeletonGraphic* animation) {
  Bind(animation, animation ? animation->animationState() : nullptr);
}

void SkeletonAudioEventsBase::BindSkeletonAnimation(engine::SkeletonAnimation* animation) {
  Bind(animation, animation ? animation->animationState() : nullptr);
}

void SkeletonAudioEventsBase::Bind(engine::Component* owner, engine::AnimationState* state) {
  // Runs before the null check, so binding to null simply releases the old animation.
  Unbind();
  if (owner == nullptr || state == nullptr) return;
  state->OnEvent.Add(this, &SkeletonAudioEventsBase::HandleEvent);
  // The owner is kept beside the raw state pointer because its Ref shows whether that state still
  // exists when unbinding.
  boundOwner_ = owner;
  boundState_ = state;
}

void SkeletonAudioEventsBase::Unbind() {
  // The state lives as long as its skeleton component; a destroyed one took it along.
  if (boundOwner_ != nullptr && boundState_ != nullptr)
    boundState_->OnEvent.Remove(this, &SkeletonAudioEventsBase::HandleEvent);
  boundOwner_ = nullptr;
  boundState_ = nullptr;
}

void SkeletonAudioEventsBase::OnDestroy() {
  Unbind();
}

void SkeletonAudioEventsBase::HandleEvent(engine::TrackEntry*, const engine::SkeletonEvent& event) {
  if (audioBank == nullptr) return;
  // The loop goes on after a match, so two bank clips of the same name both play, unlike FindClip,
  // which returns the first.
  for (engine::AudioClip* clip : audioBank->audioClips)
    if (clip != nullptr && clip->name() == event.name)
      SoundManager::PlaySound(clip, false, 1.0f, false);
}

}  // namespace zk
