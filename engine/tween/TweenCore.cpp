/*
 * Turns a running total of seconds into what a tween shows: which loop it is in, how far into it,
 * and whether it is done. Advance and CompleteNow both go through SetTotal, so callbacks keep one
 * order: onStart, onUpdate, onStepComplete, onComplete. The `killed` flag is read again between
 * them, as a callback may kill the tween.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kEndless = 1e9f;
// Frame times summed in floats fall a hair short of round numbers; a 1 s tween stepped at 50
// frames a second must still end on frame 50.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

// The token is shared, so TargetGone can ask it about the object without touching the raw pointer.
void TweenCore::SetTarget(const Object* object) {
  target = object;
  hasTarget = object != nullptr;
  targetLife = object ? object->lifeToken() : nullptr;
}

float TweenCore::FullDuration() const {
  if (loops < 0) return kEndless;
  return delay + duration * static_cast<float>(std::max(loops, 1));
}

void TweenCore::SetTotal(float total) {
  if (killed || completed) return;
  if (TargetGone()) {
    // The target went away: end without callbacks.
    killed = true;
    return;
  }
  elapsed = total;
  if (total + kTimeSlack < delay) return;
  if (!started) {
    started = true;
    Startup();
    if (onStart) onStart();
    if (killed) return;
  }
  const float pos = std::max(total - delay, 0.0f);
  const int loopCount = loops < 0 ? -1 : std::max(loops, 1);
  int loopIndex = 0;
  float loopTime = 0;
  bool done = false;
  if (duration <= 0.0f) {
    loopIndex = loopCount < 0 ? 0 : loopCount - 1;
    done = loopCount >= 0;
  } else if (loopCount >= 0 && pos + kTimeSlack >= duration * static_cast<float>(loopCount)) {
    loopIndex = loopCount - 1;
    loopTime = duration;
    done = true;
  } else {
    // With delay 0.5, duration 2 and yoyo loops, a total of 3 gives pos 2.5, loop 1, loopTime 0.5,
    // shown 1.5 and t 0.75.
    loopIndex = static_cast<int>(std::floor((pos + kTimeSlack) / duration));
    loopTime = std::max(pos - duration * static_cast<float>(loopIndex), 0.0f);
  }
  if (duration <= 0.0f) loopTime = 0;
  float shown = loopTime;
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) shown = duration - loopTime;
  const float t = duration > 0.0f
                      ? shown / duration
                      : (loopType == LoopType::Yoyo && loopIndex % 2 == 1 ? 0.0f : 1.0f);
  Render(shown, t, loopIndex);
  if (killed) return;
  if (onUpdate) onUpdate();
  if (killed) return;
  const int finishedLoops = done ? loopIndex + 1 : loopIndex;
  // A long frame may cross several loops; each still gets its own onStepComplete.
  while (completedLoops < finishedLoops) {
    ++completedLoops;
    if (onStepComplete) onStepComplete();
    if (killed) return;
  }
  if (done) {
    completed = true;
    if (onComplete) onComplete();
  }
}

void TweenCore::CompleteNow() {
  if (killed || completed) return;
  if (loops < 0) {
    // Endless: finish the loop under way.
    const float pos = std::max(elapsed - delay, 0.0f);
    // With duration 2 and pos 5, index is 2, so loops becomes 3 and the tween ends at 6.
    const int index = duration > 0 ? static_cast<int>(std::floor(pos / duration)) : 0;
    loops = index + 1;
  }
  SetTotal(FullDuration());
}

void TweenCore::Kill() {
  if (killed) return;
  killed = true;
  if (started && !TargetGone()) OnKilled();
  if (onKill) {
    auto fn = std::move(onKill);
    fn();
  }
}

}  // namespace engine
