/*
 * Gives callers a chainable handle to a tween without keeping it alive, since only a weak pointer
 * is held. Setters and controls go through Live and quietly do nothing once the tween has
 * completed, been killed or gone. IsComplete, Duration and Elapsed lock the pointer directly, so
 * they can still answer for a finished tween while something else owns it.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/ValueTween.h"

namespace engine {

std::shared_ptr<TweenCore> Tween::Live() const {
  auto c = core_.lock();
  if (!c || c->killed || c->completed) return nullptr;
  return c;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto c = Live()) c->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (auto c = Live()) c->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto c = Live()) {
    // Any negative count is stored as -1, and 0 becomes 1.
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto c = Live()) c->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetSnapping(bool snapping) {
  if (auto c = Live()) c->snapping = snapping;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (auto c = Live()) c->relative = relative;
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  if (auto c = Live()) c->SetTarget(target);
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto c = Live()) c->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto c = Live()) c->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (auto c = Live()) c->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto c = Live()) c->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (auto c = Live()) c->onKill = std::move(fn);
  return *this;
}

namespace {

template <class T, class V>
bool SetFromAs(const std::shared_ptr<TweenCore>& c, const V& value) {
  // The cast succeeds only when the tween's value type is T; otherwise the start value is not set
  // and false lets the caller try another type.
  if (auto* t = dynamic_cast<ValueTween<T>*>(c.get())) {
    t->SetFrom(T(value));
    return true;
  }
  return false;
}

}  // namespace

Tween& Tween::From(float value) {
  if (auto c = Live()) {
    // Stops at the first type that matches. A vector tween gets the number in every component, so
    // 2 on a vec3 tween starts from (2, 2, 2). Colour tweens are not tried.
    SetFromAs<float>(c, value) || SetFromAs<glm::vec2>(c, value) ||
        SetFromAs<glm::vec3>(c, value) || SetFromAs<glm::vec4>(c, value);
  }
  return *this;
}
Tween& Tween::From(const glm::vec2& value) {
  if (auto c = Live()) SetFromAs<glm::vec2>(c, value);
  return *this;
}
Tween& Tween::From(const glm::vec3& value) {
  if (auto c = Live()) SetFromAs<glm::vec3>(c, value);
  return *this;
}
Tween& Tween::From(const glm::vec4& value) {
  if (auto c = Live()) SetFromAs<glm::vec4>(c, value);
  return *this;
}
Tween& Tween::From(const Color& value) {
  if (auto c = Live()) SetFromAs<Color>(c, value);
  return *this;
}

void Tween::Kill(bool complete) {
  // The core is fetched once and held across both calls: after CompleteNow marks it completed,
  // Live would no longer return it, and the shared pointer keeps it alive until Kill returns.
  auto c = Live();
  if (!c) return;
  if (complete) c->CompleteNow();
  c->Kill();
}

void Tween::Complete() {
  if (auto c = Live()) c->CompleteNow();
}

void Tween::Pause() {
  // Only the flag changes, so a paused tween is still active and can still be configured.
  if (auto c = Live()) c->playing = false;
}
void Tween::Play() {
  if (auto c = Live()) c->playing = true;
}

bool Tween::IsActive() const {
  return Live() != nullptr;
}
bool Tween::IsPlaying() const {
  auto c = Live();
  return c && c->playing;
}
// Looks at the completed flag alone, whether or not the tween was also killed, and gives false
// once the core is gone.
bool Tween::IsComplete() const {
  auto c = core_.lock();
  return c && c->completed;
}
float Tween::Duration(bool includeLoops) const {
  auto c = core_.lock();
  if (!c) return 0;
  // With loops the length comes from FullDuration, otherwise it is that of one pass.
  return includeLoops ? c->FullDuration() : c->duration;
}
float Tween::Elapsed() const {
  auto c = core_.lock();
  return c ? c->elapsed : 0.0f;
}

}  // namespace engine
