/*
 * Plays skeleton animations on numbered tracks and blends the result into a pose. The Set and Add
 * calls create entries, which either become current through SetCurrent or wait in a linked queue;
 * Update moves their clocks, raises events, finishes mixes and promotes queued entries, and Apply
 * samples the outcome without moving time. Handlers may call back into this object at nearly every
 * step, so the code looks tracks up again and checks Still after notifying. Ended entries are
 * retired rather than destroyed, which keeps their pointers usable until the next Update.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const std::string kEmpty;
// Tolerance in seconds for time comparisons, because summed float deltas can land just short of a
// key or a loop end.
constexpr float kSlack = 1e-5f;
}  // namespace

const std::string& TrackEntry::animationName() const {
  return animation_ ? animation_->name : kEmpty;
}

// Turns the track clock into a position in the animation. With an end of 2 s, a track time of 5
// gives 1 when looping and 2 when not. A negative track time, used for a pending delay, gives 0.
float TrackEntry::animationTime() const {
  const float end = animationEnd();
  const float t = std::max(trackTime_, 0.0f);
  if (end <= 0) return 0;
  if (loop_) return std::fmod(t, end);
  return std::min(t, end);
}

AnimationState::AnimationState(const SkeletonData* data) : data_(data) {
  if (data_) defaultMix_ = data_->defaultMix;
}

AnimationState::~AnimationState() = default;

void AnimationState::SetData(const SkeletonData* data) {
  // Entries point at animations inside the old data, so they must go before the pointer changes.
  ClearTracks();
  data_ = data;
  // The default mix set by code stays.
}

// Grows the list on demand, which can move the tracks: don't hold the returned reference across a
// notification. Callers must rule out negative indices first.
AnimationState::Track& AnimationState::TrackAt(int track) {
  if (track >= static_cast<int>(tracks_.size()))
    tracks_.resize(static_cast<std::size_t>(track) + 1);
  return tracks_[static_cast<std::size_t>(track)];
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[static_cast<std::size_t>(track)].current;
}

// Asked after each notification: false means a handler replaced or ended the entry, and the caller
// must stop working on it.
bool AnimationState::Still(int track, const TrackEntry* entry) const {
  return GetCurrent(track) == entry && !entry->ended_;
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
  mixes_[{std::string(from), std::string(to)}] = std::max(seconds, 0.0f);
}

// A mix set for this exact pair of names wins over the default. With nothing to mix from, the
// duration is 0 and the entry starts at once.
float AnimationState::MixFor(const TrackEntry* from, const TrackEntry* to) const {
  if (!from) return 0;
  using Names = std::pair<std::string_view, std::string_view>;
  auto it = mixes_.find(Names(from->animationName(), to->animationName()));
  return it != mixes_.end() ? it->second : defaultMix_;
}

TrackEntry* AnimationState::NewEntry(int track, const SkeletonData::Animation* anim, bool loop,
                                     TrackEntry* previous) {
  std::unique_ptr<TrackEntry> e;
  if (!spare_.empty()) {
    // A retired entry made as new: animations change every few frames in a race.
    e = std::move(spare_.back());
    spare_.pop_back();
    // Rebuilding the object in place reuses its allocation while dropping the old links, counters
    // and subscribers.
    std::destroy_at(e.get());
    std::construct_at(e.get());
  } else {
    e = std::make_unique<TrackEntry>();
  }
  e->animation_ = anim;
  e->track_ = track;
  e->loop_ = loop;
  e->previous_ = previous;
  // Must follow the assignment of animation_, since MixFor reads the new entry's name.
  e->mixDuration_ = MixFor(previous, e.get());
  entries_.push_back(std::move(e));
  return entries_.back().get();
}

// Moves ownership to retired_ instead of deleting, because callers and handlers up the stack may
// still hold this pointer.
void AnimationState::Retire(TrackEntry* entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [entry](const auto& p) { return p.get() == entry; });
  if (it == entries_.end()) return;
  retired_.push_back(std::move(*it));
  entries_.erase(it);
}

void AnimationState::StartEntry(TrackEntry* entry) {
  if (entry->started_) return;
  entry->started_ = true;
  entry->OnStart.Invoke(entry);
  OnStart.Invoke(entry);
}

void AnimationState::EndEntry(TrackEntry* entry) {
  if (!entry || entry->ended_) return;
  // Set before the handlers run, so a nested call for the same entry returns early and OnEnd is
  // raised once.
  entry->ended_ = true;
  entry->OnEnd.Invoke(entry);
  OnEnd.Invoke(entry);
  Retire(entry);
}

// Only retires the entries; the caller must clear the link that led to the first one.
void AnimationState::DisposeQueue(TrackEntry* first) {
  // Queued entries never started; they go without notifications.
  for (TrackEntry* e = first; e;) {
    TrackEntry* n = e->next_;
    e->ended_ = true;
    Retire(e);
    e = n;
  }
}

// Makes the entry current before notifying, so handlers already see the new state. The outgoing
// entry then either becomes the new one's mixingFrom_ or ends here, and OnStart comes last.
void AnimationState::SetCurrent(int track, TrackEntry* entry, bool interrupt) {
  // Handlers may set animations (and add tracks), so the track is looked up anew each time.
  TrackEntry* from = TrackAt(track).current;
  TrackAt(track).current = entry;
  entry->previous_ = nullptr;
  if (from) {
    if (interrupt) {
      from->OnInterrupt.Invoke(from);
      OnInterrupt.Invoke(from);
    }
    // Only one animation mixes out at a time; an older one ends now.
    if (from->mixingFrom_) {
      TrackEntry* older = from->mixingFrom_;
      from->mixingFrom_ = nullptr;
      EndEntry(older);
    }
    // The handlers above may have ended the old entry or put another on the track. Mixing is set
    // up only if neither happened; otherwise the old entry ends now.
    if (entry->mixDuration_ > 0 && !from->ended_ && GetCurrent(track) == entry) {
      entry->mixingFrom_ = from;
      entry->mixTime_ = 0;
    } else {
      EndEntry(from);
    }
  }
  if (GetCurrent(track) == entry) StartEntry(entry);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || !data_) return nullptr;
  const auto* anim = data_->FindAnimation(name);
  if (!anim) return nullptr;
  TrackEntry* current = TrackAt(track).current;
  if (current) {
    // Queued entries were timed against the entry being replaced, so they are dropped with it.
    DisposeQueue(current->next_);
    current->next_ = nullptr;
  }
  TrackEntry* e = NewEntry(track, anim, loop, current);
  SetCurrent(track, e, true);
  return e;
}

TrackEntry* AnimationState::Last(int track) const {
  TrackEntry* last = GetCurrent(track);
  while (last && last->next_) last = last->next_;
  return last;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  if (track < 0 || !data_) return nullptr;
  const auto* anim = data_->FindAnimation(name);
  if (!anim) return nullptr;
  TrackEntry* last = Last(track);
  TrackEntry* e = NewEntry(track, anim, loop, last);
  if (!last) {
    // An empty track starts it at once, after its delay.
    e->delay_ = std::max(delay, 0.0f);
    // The clock starts below zero: with a delay of 0.5 it runs from -0.5, and AdvanceEntry raises
    // nothing until it reaches 0. OnStart is still raised right away by SetCurrent.
    e->trackTime_ = -e->delay_;
    SetCurrent(track, e, false);
    return e;
  }
  last->next_ = e;
  // With a 2 s animation before it and a 0.2 s mix, a delay of 0 becomes 1.8 and a delay of -0.5
  // becomes 1.3. The result is compared with the previous entry's track time in Update.
  if (delay <= 0) delay = std::max(last->animationEnd() - e->mixDuration_ + delay, 0.0f);
  e->delay_ = delay;
  return e;
}

// An entry without an animation poses every part at its defaults, so mixing to it fades the track
// out. Update removes it after the mix if nothing is queued. An empty track has nothing to fade
// and returns nullptr.
TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration) {
  TrackEntry* current = GetCurrent(track);
  if (!current) return nullptr;
  DisposeQueue(current->next_);
  current->next_ = nullptr;
  TrackEntry* e = NewEntry(track, nullptr, false, current);
  e->mixDuration_ = std::max(mixDuration, 0.0f);
  SetCurrent(track, e, true);
  return e;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
  TrackEntry* last = Last(track);
  if (!last) return nullptr;
  TrackEntry* e = NewEntry(track, nullptr, false, last);
  // Replaces the duration NewEntry looked up, and must come before the delay is worked out from
  // it: after a 1 s animation, a 0.3 s mix and a delay of 0 give 0.7.
  e->mixDuration_ = std::max(mixDuration, 0.0f);
  last->next_ = e;
  if (delay <= 0) delay = std::max(last->animationEnd() - e->mixDuration_ + delay, 0.0f);
  e->delay_ = delay;
  return e;
}

void AnimationState::ClearTrack(int track) {
  TrackEntry* current = GetCurrent(track);
  if (!current) return;
  DisposeQueue(current->next_);
  current->next_ = nullptr;
  // Emptied before any OnEnd, so an animation set by a handler stays on the track instead of being
  // cleared too.
  TrackAt(track).current = nullptr;
  if (current->mixingFrom_) EndEntry(current->mixingFrom_);
  current->mixingFrom_ = nullptr;
  EndEntry(current);
}

void AnimationState::ClearTracks() {
  // The size is read again on each pass because OnEnd handlers may add tracks.
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

void AnimationState::AdvanceEntry(TrackEntry* e, float from, float to) {
  // Events and loop ends between two track times, in time order. An event fires in the frame
  // whose time reaches it; those at time 0 fire as the animation (or a new loop) begins.
  const auto* anim = e->animation_;
  const int track = e->track_;
  if (!anim || to < 0) return;
  from = std::max(from, 0.0f);
  const float dur = anim->duration;
  auto fireEvents = [&](float lo, float hi, bool fromStart) {
    for (const auto& k : anim->events) {
      // Stopping here relies on the events being sorted by time.
      if (k.time > hi + kSlack) break;
      if (fromStart ? k.time + kSlack < lo : k.time <= lo + kSlack) continue;
      SkeletonEvent ev{k.name, k.time, k.intValue, k.floatValue, k.stringValue};
      e->OnEvent.Invoke(e, ev);
      OnEvent.Invoke(e, ev);
      if (!Still(track, e)) return false;
    }
    return true;
  };
  auto complete = [&]() {
    ++e->completeCount_;
    e->OnComplete.Invoke(e);
    OnComplete.Invoke(e);
    return Still(track, e);
  };
  // A loop of zero length also takes this path, which keeps it away from the division by dur
  // below. Once completed, the entry raises nothing more.
  if (!e->loop_ || dur <= 0) {
    if (e->completeCount_ > 0) return;
    const bool fromStart = e->eventCycle_ < 0;
    e->eventCycle_ = 0;
    if (!fireEvents(from, std::min(to, dur), fromStart)) return;
    if (to + kSlack >= dur) complete();
    return;
  }
  // Looping: walk the loops crossed.
  int cycle = static_cast<int>(std::floor((from + kSlack) / dur));
  // With a 1 s loop, going from 0.9 to 2.3 checks events in 0.9 to 1, 0 to 1 and 0 to 0.3, and
  // raises OnComplete twice.
  while (true) {
    const float base = dur * static_cast<float>(cycle);
    const float lo = std::max(from - base, 0.0f);
    const float hi = std::min(to - base, dur);
    // True the first time a loop is entered, which lets events at its very start fire. Later
    // frames exclude their lower bound, so an event reached at the end of one frame isn't repeated
    // in the next.
    const bool fromStart = cycle > e->eventCycle_;
    e->eventCycle_ = std::max(e->eventCycle_, cycle);
    if (!fireEvents(lo, hi, fromStart)) return;
    if (to + kSlack < base + dur) break;
    if (!complete()) return;
    ++cycle;
    // A loop that begins exactly now shows its first events next frame.
    if (to < dur * static_cast<float>(cycle) + kSlack) break;
  }
}

void AnimationState::Update(float delta) {
  constexpr std::size_t kSpares = 8;
  for (auto& r : retired_)
    if (spare_.size() < kSpares) spare_.push_back(std::move(r));
  // Entries beyond the eight spares are destroyed here, so a pointer to an ended entry must not be
  // kept past this call.
  retired_.clear();
  delta *= timeScale_;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
    TrackEntry* e = GetCurrent(i);
    if (!e) continue;
    const float d = delta * e->timeScale_;
    // Mixing out.
    if (TrackEntry* from = e->mixingFrom_) {
      // The outgoing entry runs at the incoming entry's rate times its own: with scales 2 and 0.5,
      // a delta of 0.02 moves it by 0.02.
      from->trackTime_ += d * from->timeScale_;
      e->mixTime_ += d;
      if (e->mixTime_ + kSlack >= e->mixDuration_) {
        e->mixingFrom_ = nullptr;
        EndEntry(from);
        if (!Still(i, e)) continue;
      }
    }
    const float before = e->trackTime_;
    e->trackTime_ += d;
    AdvanceEntry(e, before, e->trackTime_);
    if (!Still(i, e)) continue;
    // The empty animation has done its work once the mix is over.
    if (e->isEmptyAnimation() && !e->mixingFrom_ && !e->next_) {
      // Cleared first, so an OnEnd handler finds the track empty and can start something on it.
      TrackAt(i).current = nullptr;
      EndEntry(e);
      continue;
    }
    // Start the next queued entry when its time has come.
    TrackEntry* n = e->next_;
    if (n && e->trackTime_ + kSlack >= n->delay_) {
      // Carries the overshoot into the new entry: a delay of 1.0 reached at 1.03 starts it 0.03 s
      // in, so playback doesn't slip by part of a frame.
      const float over = std::max(e->trackTime_ - n->delay_, 0.0f);
      e->next_ = nullptr;
      n->trackTime_ = 0;
      SetCurrent(i, n, true);
      if (!Still(i, n)) continue;
      if (over > 0) {
        n->trackTime_ = over * n->timeScale_;
        if (n->mixingFrom_) n->mixTime_ += over;
        AdvanceEntry(n, 0, n->trackTime_);
      } else {
        // Even without overshoot, events at time 0 have to fire now.
        AdvanceEntry(n, 0, 0);
      }
    }
  }
}

void AnimationState::PoseOf(const TrackEntry* entry, const SkeletonData& data, SkeletonPose& pose) {
  // Resetting first gives properties without a timeline their default values and clears what the
  // reused scratch pose held.
  pose.parts.assign(data.parts.size(), {});
  if (!entry || !entry->animation_) return;
  const float t = entry->animationTime();
  for (const auto& tl : entry->animation_->timelines) {
    if (tl.partIndex < 0 || tl.partIndex >= static_cast<int>(pose.parts.size())) continue;
    auto& p = pose.parts[static_cast<std::size_t>(tl.partIndex)];
    const float v = tl.Sample(t);
    switch (tl.propertyKind) {
      case SkeletonData::Property::X:
        p.x = v;
        break;
      case SkeletonData::Property::Y:
        p.y = v;
        break;
      case SkeletonData::Property::Rotation:
        p.rotation = v;
        break;
      case SkeletonData::Property::ScaleX:
        p.scaleX = v;
        break;
      case SkeletonData::Property::ScaleY:
        p.scaleY = v;
        break;
      case SkeletonData::Property::Scale:
        p.scaleX = p.scaleY = v;
        break;
      case SkeletonData::Property::Alpha:
        p.alpha = v;
        break;
    }
  }
}

void AnimationState::Apply(SkeletonPose& pose) const {
  pose.parts.assign(data_ ? data_->parts.size() : 0, {});
  if (!data_) return;
  SkeletonPose& a = scratch_[0];
  SkeletonPose& b = scratch_[1];
  auto blend = [](SkeletonPose& into, const SkeletonPose& with, float w) {
    for (std::size_t i = 0; i < into.parts.size() && i < with.parts.size(); ++i) {
      auto& p = into.parts[i];
      const auto& q = with.parts[i];
      p.x += (q.x - p.x) * w;
      p.y += (q.y - p.y) * w;
      p.rotation += (q.rotation - p.rotation) * w;
      p.scaleX += (q.scaleX - p.scaleX) * w;
      p.scaleY += (q.scaleY - p.scaleY) * w;
      p.alpha += (q.alpha - p.alpha) * w;
    }
  };
  for (const Track& track : tracks_) {
    const TrackEntry* e = track.current;
    if (!e) continue;
    PoseOf(e, *data_, a);
    if (const TrackEntry* from = e->mixingFrom_) {
      PoseOf(from, *data_, b);
      const float w =
          e->mixDuration_ > 0 ? std::clamp(e->mixTime_ / e->mixDuration_, 0.f, 1.f) : 1.0f;
      // Here b holds the outgoing pose and moves toward the incoming one in a. At 0.05 s of a 0.2
      // s mix, w is 0.25 and an x going from 10 to 20 becomes 12.5.
      blend(b, a, w);
      a = b;
    }
    // Tracks above the first only move the parts their animation keys.
    blend(pose, a, e->alpha_);
  }
}

}  // namespace engine
