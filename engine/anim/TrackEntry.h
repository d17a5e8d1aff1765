#pragma once

#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonEvent.h"
#include "engine/core/Event.h"

namespace engine {

class AnimationState;

// One animation set or queued on a track. Valid from when it is made until the end of the frame
// after it ends (OnEnd); its notifications are raised before the state's own.
class TrackEntry {
 public:
  // Empty for the empty animation.
  const std::string& animationName() const;
  const SkeletonData::Animation* animation() const { return animation_; }
  bool isEmptyAnimation() const { return animation_ == nullptr; }
  int trackIndex() const { return track_; }

  bool loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  // Seconds after the entry before it that this one starts (queued entries).
  float delay() const { return delay_; }
  // Seconds since the entry started (negative while a queued delay from an empty track runs).
  float trackTime() const { return trackTime_; }
  void SetTrackTime(float t) { trackTime_ = t; }
  // The animation's length: one loop.
  float animationEnd() const { return animation_ ? animation_->duration : 0.0f; }
  // Time into the animation as shown (wrapped for loops, held at the end otherwise).
  float animationTime() const;
  float mixDuration() const { return mixDuration_; }
  void SetMixDuration(float seconds) { mixDuration_ = seconds < 0 ? 0 : seconds; }
  float mixTime() const { return mixTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  // True once the animation has reached its end at least once.
  bool IsComplete() const { return completeCount_ > 0; }
  TrackEntry* next() const { return next_; }
  TrackEntry* mixingFrom() const { return mixingFrom_; }

  Event<TrackEntry*> OnStart, OnInterrupt, OnEnd, OnComplete;
  Event<TrackEntry*, const SkeletonEvent&> OnEvent;

 private:
  friend class AnimationState;
  const SkeletonData::Animation* animation_ = nullptr;
  int track_ = 0;
  bool loop_ = false;
  float delay_ = 0;
  float trackTime_ = 0;
  float mixDuration_ = 0;
  float mixTime_ = 0;
  float timeScale_ = 1;
  float alpha_ = 1;
  int completeCount_ = 0;
  bool started_ = false;
  int eventCycle_ = -1;  // the last loop whose first events have fired
  bool ended_ = false;
  TrackEntry* next_ = nullptr;
  TrackEntry* previous_ = nullptr;  // the entry it is queued after
  TrackEntry* mixingFrom_ = nullptr;
};

}  // namespace engine
