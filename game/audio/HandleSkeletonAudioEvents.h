#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class AnimationState;
class SkeletonAnimation;
class SkeletonGraphic;
class TrackEntry;
struct SkeletonEvent;
}  // namespace engine

namespace zk {

class AudioData;

// Plays the clips of its bank named like the events of a skeletal animation it is bound to
// ("team_call" plays the clip "team_call"). Bind it to an on-screen graphic or to an animation
// in the world; binding again moves it to the new one.
class SkeletonAudioEventsBase : public engine::Component {
 public:
  void Visit(engine::FieldVisitor& v) override;
  void BindSkeletonAnimation(engine::SkeletonGraphic* animation);
  void BindSkeletonAnimation(engine::SkeletonAnimation* animation);
  void OnDestroy() override;

  AudioData* audioBank = nullptr;
  float randomPitchOffset = 0;  // kept for the data; sounds play at their own pitch

 private:
  void Bind(engine::Component* owner, engine::AnimationState* state);
  void Unbind();
  void HandleEvent(engine::TrackEntry* entry, const engine::SkeletonEvent& event);
  engine::Ref<engine::Component> boundOwner_;
  engine::AnimationState* boundState_ = nullptr;
};

// The component placed on race pickups and the HUD (flip counter).
class GameSkeletonAudioEvents : public SkeletonAudioEventsBase {
 public:
  ENGINE_TYPE_NAME(GameSkeletonAudioEvents)
};

// The component placed on the menus' and results' characters.
class HandleSkeletonAudioEvents : public SkeletonAudioEventsBase {
 public:
  ENGINE_TYPE_NAME(HandleSkeletonAudioEvents)
};

}  // namespace zk
