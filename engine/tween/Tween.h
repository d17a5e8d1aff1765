#pragma once

#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

// A handle to a running tween, sequence or delayed call. Copies refer to the same tween. The
// setters chain and are meant for the frame the tween is made in; every call on a handle whose
// tween has ended (completed, killed, or its target destroyed) does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenCore> core) : core_(core) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count -1: endless. Yoyo plays every other loop backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Runs on unscaled time, so it goes on while the time scale is 0.
  Tween& SetUnscaled(bool unscaled = true);
  // Rounds the tweened values to whole units.
  Tween& SetSnapping(bool snapping = true);
  // The end value is taken as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // The object the tween belongs to: Tweens::Kill(object) finds it, and its destruction ends
  // the tween quietly.
  Tween& SetTarget(const Object* target);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);
  // Starts from this value (shown at once) instead of the one found when the tween starts. A
  // number given to a vector tween sets every axis (Scale(t, 1, 1.2f).From(0.8f)); a value of
  // another kind than the tween's is ignored.
  Tween& From(float value);
  Tween& From(const glm::vec2& value);
  Tween& From(const glm::vec3& value);
  Tween& From(const glm::vec4& value);
  Tween& From(const Color& value);

  // Ends the tween where it is (or at its end, with complete = true, firing OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end and completes (endless loops finish the loop under way).
  void Complete();
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds of one loop (with `includeLoops`: delay and all loops; endless: a huge number).
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;

  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& other) const { return Live() == other.Live(); }

  // The tween itself, while it is active (for sequences and the manager).
  std::shared_ptr<TweenCore> Live() const;

 protected:
  std::weak_ptr<TweenCore> core_;
};

}  // namespace engine
