#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// A timeline of tweens and callbacks at fixed times. Items at the same time run in the order
// they were added; callbacks fire when time passes them going forward.
class SequenceCore : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  void Insert(float at, std::shared_ptr<TweenCore> tween);
  void InsertCallback(float at, std::function<void()> fn);
  // Where the next Append goes and where the last added item starts (for Join).
  float end() const { return end_; }
  float lastStart() const { return lastStart_; }
  void SetEnd(float value) { end_ = std::max(end_, value); }

 protected:
  void Render(float loopTime, float t, int loopIndex) override;
  void OnKilled() override;

 private:
  struct Item {
    float at = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
    bool fired = false;
  };
  void Place(Item item);
  void RenderTo(float time);
  void Rewind();

  std::vector<Item> items_;  // sorted by time, stable
  float end_ = 0;
  float lastStart_ = 0;
  int loopIndex_ = 0;
  float lastTime_ = -1;
};

}  // namespace engine
