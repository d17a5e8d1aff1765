/*
 * Keeps a time-sorted list of tweens and callbacks and plays it as a single tween. Inserting grows
 * the end and duration together; Render handles loop changes, then RenderTo brings the items to
 * the given time, relying on lastTime_ to tell forward from backward.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine {

void SequenceCore::Place(Item item) {
  // upper_bound lands after items of equal time, which keeps them in the order added.
  auto it = std::upper_bound(items_.begin(), items_.end(), item.at,
                             [](float at, const Item& i) { return at < i.at; });
  items_.insert(it, std::move(item));
}

void SequenceCore::Insert(float at, std::shared_ptr<TweenCore> tween) {
  // The nested flag keeps a tween from being put on a second timeline.
  if (!tween || tween->nested || tween->killed) return;
  if (tween->loops < 0) tween->loops = 1;  // endless loops cannot sit on a timeline
  tween->nested = true;
  at = std::max(at, 0.0f);
  lastStart_ = at;
  // Loops must be finite before this sum. A 2 second tween at 1 moves the end to 3; a shorter one
  // inside the timeline leaves it.
  end_ = std::max(end_, at + tween->FullDuration());
  duration = end_;
  Item item;
  item.at = at;
  item.tween = std::move(tween);
  Place(std::move(item));
}

void SequenceCore::InsertCallback(float at, std::function<void()> fn) {
  Item item;
  item.at = std::max(at, 0.0f);
  item.callback = std::move(fn);
  lastStart_ = item.at;
  end_ = std::max(end_, item.at);
  duration = end_;
  Place(std::move(item));
}

void SequenceCore::Rewind() {
  // Runs backwards so that, where several tweens drive one value, the earliest is reset last.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->fired = false;
    if (it->tween && it->tween->started && !it->tween->killed) {
      it->tween->completed = false;
      it->tween->completedLoops = 0;
      it->tween->SetTotal(it->tween->delay);
    }
  }
}

void SequenceCore::Render(float loopTime, float, int loopIndex) {
  if (loopIndex != loopIndex_) {
    // A new loop: finish the previous one, then start over (restart) or turn round (yoyo).
    if (loopType == LoopType::Restart) {
      // Plays what was left between the last rendered time and the loop's end; a callback in there
      // may kill this sequence.
      RenderTo(duration);
      if (killed) return;
      Rewind();
      // Below zero, so a jump from 3 back to 0.1 still counts as forward.
      lastTime_ = -1;
    } else if (loopIndex % 2 == 0) {
      // Yoyo turning forward again: its callbacks fire once more.
      for (auto& item : items_) item.fired = false;
      lastTime_ = -1;
    }
    loopIndex_ = loopIndex;
  }
  RenderTo(loopTime);
}

void SequenceCore::RenderTo(float time) {
  const bool forward = time >= lastTime_;
  for (auto& item : items_) {
    if (killed) return;
    if (item.tween) {
      TweenCore& tw = *item.tween;
      if (tw.killed) continue;
      if (time + 1e-5f < item.at && !tw.started) continue;
      // For an item at 2 lasting 1.5, time 3 gives 1 and time 5 gives 1.5. Started tweens are also
      // updated when time is before their item, which clamps them to 0.
      const float local = std::clamp(time - item.at, 0.0f, tw.FullDuration());
      // Moving back into a finished tween reopens it before its time is set.
      if (!forward && tw.completed) {
        tw.completed = false;
        tw.completedLoops = 0;
      }
      tw.SetTotal(local);
    } else if (forward && !item.fired && item.at <= time + 1e-5f) {
      item.fired = true;
      if (item.callback) item.callback();
    }
  }
  lastTime_ = time;
}

void SequenceCore::OnKilled() {
  for (auto& item : items_)
    if (item.tween) item.tween->Kill();
}

}  // namespace engine
