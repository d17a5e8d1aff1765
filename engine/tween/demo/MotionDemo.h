#pragma once

#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Sequence.h"

namespace engine {

class AudioClip;
class AudioSource;
class ParticleSystem;
class SkeletonAnimation;
class SkeletonGraphic;
class Transform;

// The motion demo scene's director: bounces the ball with a looping sequence, walks the
// character through its animations, bursts the particles again and again and plays a sound on
// the character's events and the ball's landings. Scene fields: "ball", "hero", "badge",
// "burst", "speaker", "boing", "step", "chime".
class MotionDemo : public Component {
 public:
  ENGINE_TYPE_NAME(MotionDemo)
  void Visit(FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

  Transform* ball = nullptr;
  SkeletonAnimation* hero = nullptr;
  SkeletonGraphic* badge = nullptr;
  ParticleSystem* burst = nullptr;
  AudioSource* speaker = nullptr;
  AudioClip* boing = nullptr;
  AudioClip* step = nullptr;
  AudioClip* chime = nullptr;

 private:
  void Play(AudioClip* clip);
  void Wave();
  Sequence bounce_;
};

}  // namespace engine
