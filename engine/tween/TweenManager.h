#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Runs every tween once per frame after the routines: scaled tweens on the frame's game time,
// unscaled ones on real time. Tweens made while tweens run (in their callbacks) take their
// first step in the next frame.
class TweenManager : public EngineSystem {
 public:
  TweenManager();
  ~TweenManager() override;
  static TweenManager* Instance();

  void AfterUpdate() override;
  void Add(std::shared_ptr<TweenCore> tween);
  // Top-level tweens (sequences count once, their contents not at all).
  template <class F>
  void ForEach(F&& f) {
    for (auto& t : active_)
      if (!t->killed && !t->nested) f(*t);
    for (auto& t : pending_)
      if (!t->killed && !t->nested) f(*t);
  }
  int ActiveCount() const;
  void Tick(float scaledDt, float unscaledDt);

 private:
  void Prune();
  std::vector<std::shared_ptr<TweenCore>> active_;
  std::vector<std::shared_ptr<TweenCore>> pending_;
  bool ticking_ = false;
};

}  // namespace engine
