#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

// The timing shared by every tween and sequence: delay, duration, loops, ease, callbacks and
// the target whose destruction ends it. Game code holds a Tween handle, never this.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // Moves the tween to `total` seconds since it began (its delay included). Startup happens on
  // the first call past the delay; completion fires once the last loop ends.
  void SetTotal(float total);
  // Advances by one frame of `dt` seconds.
  void Advance(float dt) { SetTotal(elapsed + dt); }
  // Jumps to the end (the end of the current loop when the loops are endless) and completes.
  void CompleteNow();
  void Kill();

  // Delay plus every loop; a very large number for endless loops.
  float FullDuration() const;
  bool TargetGone() const { return hasTarget && (!targetLife || !targetLife->alive); }
  bool IsActive() const { return !killed; }

  float duration = 0;
  float delay = 0;
  Ease ease = kDefaultEase;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool snapping = false;
  bool relative = false;
  bool playing = true;
  bool killed = false;
  bool completed = false;
  bool started = false;
  bool nested = false;  // owned by a sequence; the manager does not tick it
  float elapsed = 0;
  int completedLoops = 0;

  const Object* target = nullptr;
  bool hasTarget = false;
  std::shared_ptr<LifeToken> targetLife;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  void SetTarget(const Object* object);

 protected:
  // Reads the start values from the target.
  virtual void Startup() {}
  // Shows the state at `loopTime` seconds into the current loop (after yoyo mirroring) and
  // `t` = loopTime / duration. `forward` tells whether time moved forward.
  virtual void Render(float loopTime, float t, int loopIndex) = 0;
  // A killed tween may tidy up (shakes return their target to its place).
  virtual void OnKilled() {}
};

}  // namespace engine
