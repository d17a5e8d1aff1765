/*
 * Holds the running tweens and steps them once per frame. Tick advances those in active_, then
 * Prune drops the ones that ended, and last the tweens added meanwhile move over from pending_, so
 * active_ keeps its size while the loop runs callbacks.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/BorrowedVector.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
TweenManager* instance = nullptr;

[[maybe_unused]] const bool registered = Application::RegisterSystem(
    [](const ApplicationOptions&) { return std::make_unique<TweenManager>(); });
}  // namespace

TweenManager::TweenManager() {
  instance = this;
}

TweenManager::~TweenManager() {
  // If a later manager has taken the slot, it stays in place.
  if (instance == this) instance = nullptr;
}

TweenManager* TweenManager::Instance() {
  return instance;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  if (!tween) return;
  (ticking_ ? pending_ : active_).push_back(std::move(tween));
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto* list : {&active_, &pending_})
    for (auto& t : *list)
      if (!t->killed && !t->completed && !t->nested) ++n;
  return n;
}

void TweenManager::AfterUpdate() {
  Tick(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::Tick(float scaledDt, float unscaledDt) {
  ticking_ = true;
  // Index loop: callbacks may add tweens (they go to pending_) or kill any tween.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    auto tween = active_[i];
    if (tween->killed || tween->completed || tween->nested || !tween->playing) continue;
    tween->Advance(tween->unscaled ? unscaledDt : scaledDt);
  }
  ticking_ = false;
  Prune();
  for (auto& t : pending_) active_.push_back(std::move(t));
  pending_.clear();
}

void TweenManager::Prune() {
  static std::vector<std::shared_ptr<TweenCore>> pool;  // tweens end all the time
  BorrowedVector<std::shared_ptr<TweenCore>> finished(pool);
  std::erase_if(active_, [&](const std::shared_ptr<TweenCore>& t) {
    // Nested tweens belong to their sequence, so they leave the list without a Kill.
    if (t->nested) return true;
    if (t->killed || t->completed) {
      // Kill waits until the erase is over: an OnKill callback may call Add, and with ticking_ now
      // false that pushes straight into active_.
      finished->push_back(t);
      return true;
    }
    return false;
  });
  // Completed tweens end here; their OnKill runs once they are off the list.
  for (auto& t : *finished) t->Kill();
}

}  // namespace engine
