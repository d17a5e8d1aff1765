#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonEvent.h"
#include "engine/anim/SkeletonPose.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Event.h"

namespace engine {

// Plays animations of one skeleton on numbered tracks: set one now (mixing from what played),
// queue one after another, or fade a track to nothing with the empty animation. Names the data
// lacks are ignored quietly (nullptr, the track plays on). Notifications: a track entry's
// OnStart, OnInterrupt, OnEnd, OnComplete (each loop end) and OnEvent, then the same here.
class AnimationState {
 public:
  explicit AnimationState(const SkeletonData* data = nullptr);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // New data empties every track (OnEnd for what played) but keeps the subscriptions.
  void SetData(const SkeletonData* data);
  const SkeletonData* data() const { return data_; }

  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Starts `delay` seconds after the entry before it started; a delay of 0 or less counts from
  // the end of that entry's animation (less the mix), so the queue plays back to back.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  // The entry playing on the track, or nullptr when the track is empty.
  TrackEntry* GetCurrent(int track) const;

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s; }
  float defaultMix() const { return defaultMix_; }
  void SetDefaultMix(float seconds) { defaultMix_ = seconds < 0 ? 0 : seconds; }
  void SetMix(std::string_view from, std::string_view to, float seconds);

  // Advances every track by `delta` seconds (times this state's time scale) and raises the
  // notifications in time order.
  void Update(float delta);
  // Blends the tracks into a pose (lower tracks first, later tracks on top).
  void Apply(SkeletonPose& pose) const;

  Event<TrackEntry*> OnStart, OnInterrupt, OnEnd, OnComplete;
  Event<TrackEntry*, const SkeletonEvent&> OnEvent;

 private:
  struct Track {
    TrackEntry* current = nullptr;
  };
  TrackEntry* NewEntry(int track, const SkeletonData::Animation* anim, bool loop,
                       TrackEntry* previous);
  float MixFor(const TrackEntry* from, const TrackEntry* to) const;
  void SetCurrent(int track, TrackEntry* entry, bool interrupt);
  void StartEntry(TrackEntry* entry);
  void EndEntry(TrackEntry* entry);
  void DisposeQueue(TrackEntry* first);
  void AdvanceEntry(TrackEntry* entry, float from, float to);
  bool Still(int track, const TrackEntry* entry) const;
  TrackEntry* Last(int track) const;
  Track& TrackAt(int track);
  void Retire(TrackEntry* entry);
  static void PoseOf(const TrackEntry* entry, const SkeletonData& data, SkeletonPose& pose);

  const SkeletonData* data_ = nullptr;
  std::vector<Track> tracks_;
  // Poses being blended, kept between frames so applying allocates nothing.
  mutable SkeletonPose scratch_[2];
  std::vector<std::unique_ptr<TrackEntry>> entries_;
  std::vector<std::unique_ptr<TrackEntry>> retired_;  // given up at the next Update
  std::vector<std::unique_ptr<TrackEntry>> spare_;    // retired ones, made new again on use
  // Looked up by the two animations' names without copying them.
  struct MixLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view a1 = a.first, a2 = a.second, b1 = b.first, b2 = b.second;
      return a1 < b1 || (a1 == b1 && a2 < b2);
    }
  };
  std::map<std::pair<std::string, std::string>, float, MixLess> mixes_;
  float timeScale_ = 1;
  float defaultMix_ = 0;
};

}  // namespace engine
