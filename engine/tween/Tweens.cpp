/*
 * Builds tweens for transforms, audio volume, shakes and delayed calls, and finds them again by
 * target. A maker wraps the object in a getter and setter, sets the timing and target on a core,
 * hands the core to the manager and returns a handle. The getters and setters hold raw pointers,
 * so the object must also be the tween's target: that is what stops the tween before it touches a
 * destroyed object. Kill, Complete and IsTweening share one search, Collect.
 */
#include "engine/tween/Tweens.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/tween/ShakeTween.h"

namespace engine {

namespace {

// Draws nothing and keeps the default duration of 0, so the first step that reaches the delay also
// completes it and fires onComplete.
class CallTween : public TweenCore {
 protected:
  void Render(float, float, int) override {}
};

// A tween matches by its exact target or, when `target` is a game object, by a component that sits
// on it. The reverse does not hold: asking for a component does not find tweens made on its game
// object. TargetGone is checked first because the dynamic_cast below reads the tween's target.
bool Matches(const TweenCore& t, const Object* target) {
  if (!t.hasTarget || t.TargetGone()) return false;
  if (t.target == target) return true;
  if (auto* go = dynamic_cast<const GameObject*>(target)) {
    auto* c = dynamic_cast<const Component*>(t.target);
    return c && c->gameObject() == go;
  }
  return false;
}

// Takes a snapshot that shares ownership, so callers can run callbacks that add or kill tweens
// without disturbing the manager's lists as they are walked. A null target gives an empty list
// rather than the tweens without a target.
std::vector<std::shared_ptr<TweenCore>> Collect(const Object* target) {
  std::vector<std::shared_ptr<TweenCore>> out;
  auto* m = TweenManager::Instance();
  if (!m || !target) return out;
  m->ForEach([&](TweenCore& t) {
    if (!t.completed && Matches(t, target)) out.push_back(t.shared_from_this());
  });
  return out;
}

// Works on each axis alone and may leave the 0 to 360 range on purpose: from 350 to 10, a
// difference of 20 gives an end of 370, so the plain lerp passes through 360 instead of turning
// back through 180.
glm::vec3 ShortWay(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 end;
  for (int i = 0; i < 3; ++i) end[i] = from[i] + Mathf::DeltaAngle(from[i], to[i]);
  return end;
}

}  // namespace

// Tween handles hold the core weakly, so the manager's list is what keeps a tween alive; without a
// manager it is freed once its maker returns.
void Tweens::Register(std::shared_ptr<TweenCore> core) {
  if (auto* m = TweenManager::Instance()) m->Add(std::move(core));
}

// A delay of 0 or less still waits for a manager step; `fn` is not run inside this call. If
// `target` is destroyed first, `fn` never runs. Without a target, Tweens::Kill cannot find the
// call, so keep the handle to cancel it.
Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaled,
                          const Object* target) {
  auto core = std::make_shared<CallTween>();
  core->delay = std::max(0.0f, delay);
  core->unscaled = unscaled;
  core->onComplete = std::move(fn);
  core->SetTarget(target);
  Register(core);
  return Tween(core);
}

Sequence Tweens::CreateSequence(const Object* target) {
  auto core = std::make_shared<SequenceCore>();
  core->SetTarget(target);
  Register(core);
  return Sequence(core);
}

namespace {

// `get` and `set` take the transform as an argument, so one helper serves position, scale and
// single axes. A null transform gives an empty handle and registers nothing.
template <class T, class G, class S>
TweenOf<T> Make(Transform* t, G get, S set, T to, float duration, bool snapping) {
  if (!t) return {};
  auto tw =
      Tweens::To<T>([t, get] { return get(t); }, [t, set](T v) { set(t, v); }, to, duration, t);
  tw.SetSnapping(snapping);
  return tw;
}

}  // namespace

TweenOf<glm::vec3> Tweens::Move(Transform* t, const glm::vec3& to, float duration, bool snapping) {
  return Make<glm::vec3>(
      t, [](Transform* x) { return x->position(); },
      [](Transform* x, glm::vec3 v) { x->SetPosition(v); }, to, duration, snapping);
}

template <int Axis>
static TweenOf<float> MoveAxis(Transform* t, float to, float duration, bool snapping, bool local) {
  return Make<float>(
      t, [local](Transform* x) { return (local ? x->localPosition() : x->position())[Axis]; },
      [local](Transform* x, float v) {
        // The whole position is read again at each step and just one axis replaced, so MoveX and
        // MoveY can run together on one transform, and other code may move the remaining axes.
        glm::vec3 p = local ? x->localPosition() : x->position();
        p[Axis] = v;
        local ? x->SetLocalPosition(p) : x->SetPosition(p);
      },
      to, duration, snapping);
}

TweenOf<float> Tweens::MoveX(Transform* t, float to, float d, bool s) {
  return MoveAxis<0>(t, to, d, s, false);
}
TweenOf<float> Tweens::MoveY(Transform* t, float to, float d, bool s) {
  return MoveAxis<1>(t, to, d, s, false);
}
TweenOf<float> Tweens::MoveZ(Transform* t, float to, float d, bool s) {
  return MoveAxis<2>(t, to, d, s, false);
}
TweenOf<float> Tweens::LocalMoveX(Transform* t, float to, float d, bool s) {
  return MoveAxis<0>(t, to, d, s, true);
}
TweenOf<float> Tweens::LocalMoveY(Transform* t, float to, float d, bool s) {
  return MoveAxis<1>(t, to, d, s, true);
}
TweenOf<float> Tweens::LocalMoveZ(Transform* t, float to, float d, bool s) {
  return MoveAxis<2>(t, to, d, s, true);
}

TweenOf<glm::vec3> Tweens::LocalMove(Transform* t, const glm::vec3& to, float duration,
                                     bool snapping) {
  return Make<glm::vec3>(
      t, [](Transform* x) { return x->localPosition(); },
      [](Transform* x, glm::vec3 v) { x->SetLocalPosition(v); }, to, duration, snapping);
}

TweenOf<glm::vec3> Tweens::Scale(Transform* t, const glm::vec3& to, float duration) {
  return Make<glm::vec3>(
      t, [](Transform* x) { return x->localScale(); },
      [](Transform* x, glm::vec3 v) { x->SetLocalScale(v); }, to, duration, false);
}

TweenOf<glm::vec3> Tweens::Scale(Transform* t, float to, float duration) {
  return Scale(t, glm::vec3(to), duration);
}

namespace {

// Builds the core by hand instead of through To, because the end hook has to be set on the
// ValueTween itself. The hook runs at startup, so the short way is measured from the angles the
// transform has after the delay, not from those at this call.
TweenOf<glm::vec3> RotateImpl(Transform* t, const glm::vec3& euler, float duration, bool local) {
  if (!t) return {};
  auto core = std::make_shared<ValueTween<glm::vec3>>(
      [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
      [t, local](glm::vec3 v) { local ? t->SetLocalEulerAngles(v) : t->SetEulerAngles(v); }, euler);
  core->duration = std::max(0.0f, duration);
  core->SetTarget(t);
  core->SetEndFromStart(
      [](const glm::vec3& from, const glm::vec3& to) { return ShortWay(from, to); });
  if (auto* m = TweenManager::Instance()) m->Add(core);
  return TweenOf<glm::vec3>(core);
}

}  // namespace

TweenOf<glm::vec3> Tweens::Rotate(Transform* t, const glm::vec3& euler, float duration) {
  return RotateImpl(t, euler, duration, false);
}

TweenOf<glm::vec3> Tweens::LocalRotate(Transform* t, const glm::vec3& euler, float duration) {
  return RotateImpl(t, euler, duration, true);
}

Tween Tweens::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut, const Object* target) {
  auto core = std::make_shared<ShakeTween>(std::move(getter), std::move(setter), strength, vibrato,
                                           randomness, fadeOut);
  core->duration = std::max(0.0f, duration);
  core->snapping = snapping;
  core->SetTarget(target);
  Register(core);
  return Tween(core);
}

// Shakes the local position, so a moving parent still carries the object along.
Tween Tweens::ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  if (!t) return {};
  return Shake([t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); },
               duration, strength, vibrato, randomness, snapping, fadeOut, t);
}

TweenOf<float> Tweens::Fade(AudioSource* source, float volume, float duration) {
  if (!source) return {};
  return To<float>([source] { return source->volume(); },
                   [source](float v) { source->SetVolume(v); }, volume, duration, source);
}

int Tweens::Kill(const Object* target, bool complete) {
  auto list = Collect(target);
  for (auto& t : list) {
    // CompleteNow shows the end value and fires onComplete; the Kill after it runs onKill right
    // away instead of at the manager's next prune.
    if (complete) t->CompleteNow();
    t->Kill();
  }
  return static_cast<int>(list.size());
}

// Leaves the completed tweens in the manager, which kills them, and so runs their onKill, at its
// next prune.
int Tweens::Complete(const Object* target) {
  auto list = Collect(target);
  for (auto& t : list) t->CompleteNow();
  return static_cast<int>(list.size());
}

bool Tweens::IsTweening(const Object* target) {
  return !Collect(target).empty();
}

void Tweens::KillAll(bool complete) {
  auto* m = TweenManager::Instance();
  if (!m) return;
  std::vector<TweenCore*> all;
  // Gathered first because the callbacks below may add tweens to the lists ForEach walks. Tweens
  // added that way are not in `all` and keep running.
  m->ForEach([&](TweenCore& t) { all.push_back(&t); });
  for (auto* t : all) {
    if (complete) t->CompleteNow();
    t->Kill();
  }
}

int Tweens::ActiveCount() {
  auto* m = TweenManager::Instance();
  return m ? m->ActiveCount() : 0;
}

}  // namespace engine
