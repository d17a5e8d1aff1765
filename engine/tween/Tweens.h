#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenOf.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Object;
class Transform;
class AudioSource;
class Graphic;
class SpriteRenderer;
class CanvasGroup;
class Material;
class RectTransform;
class SkeletonAnimation;

// Making and managing tweens. Every tween starts at once (after its delay) from the value its
// target has then, uses the out-quad ease and scaled time unless told otherwise, and ends
// quietly when its target is destroyed.
class Tweens {
 public:
  // Any value through a getter and setter.
  template <class T>
  static TweenOf<T> To(std::function<T()> getter, std::function<void(T)> setter, T endValue,
                       float duration, const Object* target = nullptr) {
    auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue);
    core->duration = std::max(0.0f, duration);
    core->SetTarget(target);
    Register(core);
    return TweenOf<T>(core);
  }

  // Calls `fn` after `delay` seconds (scaled time unless `unscaled`).
  static Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false,
                           const Object* target = nullptr);
  static Sequence CreateSequence(const Object* target = nullptr);

  // Transforms: world and local position, one axis, scale, rotation (Euler degrees, the short
  // way round), shake.
  static TweenOf<glm::vec3> Move(Transform* t, const glm::vec3& to, float duration,
                                 bool snapping = false);
  static TweenOf<float> MoveX(Transform* t, float to, float duration, bool snapping = false);
  static TweenOf<float> MoveY(Transform* t, float to, float duration, bool snapping = false);
  static TweenOf<float> MoveZ(Transform* t, float to, float duration, bool snapping = false);
  static TweenOf<glm::vec3> LocalMove(Transform* t, const glm::vec3& to, float duration,
                                      bool snapping = false);
  static TweenOf<float> LocalMoveX(Transform* t, float to, float duration, bool snapping = false);
  static TweenOf<float> LocalMoveY(Transform* t, float to, float duration, bool snapping = false);
  static TweenOf<float> LocalMoveZ(Transform* t, float to, float duration, bool snapping = false);
  static TweenOf<glm::vec3> Scale(Transform* t, const glm::vec3& to, float duration);
  static TweenOf<glm::vec3> Scale(Transform* t, float to, float duration);
  static TweenOf<glm::vec3> Rotate(Transform* t, const glm::vec3& eulerDegrees, float duration);
  static TweenOf<glm::vec3> LocalRotate(Transform* t, const glm::vec3& eulerDegrees,
                                        float duration);
  // Shakes the local position: `vibrato` swings per second of `strength` per axis, each turned
  // by up to `randomness` degrees, shrinking over time when `fadeOut`.
  static Tween ShakePosition(Transform* t, float duration, const glm::vec3& strength,
                             int vibrato = 10, float randomness = 90, bool snapping = false,
                             bool fadeOut = true);
  // A shake of any position-like value.
  static Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                     float duration, const glm::vec3& strength, int vibrato, float randomness,
                     bool snapping, bool fadeOut, const Object* target);

  // UI rectangles: the anchored position, one axis of it, and a shake of it.
  static TweenOf<glm::vec2> AnchorPos(RectTransform* t, const glm::vec2& to, float duration,
                                      bool snapping = false);
  static TweenOf<float> AnchorPosX(RectTransform* t, float to, float duration,
                                   bool snapping = false);
  static TweenOf<float> AnchorPosY(RectTransform* t, float to, float duration,
                                   bool snapping = false);
  static Tween ShakeAnchorPos(RectTransform* t, float duration, const glm::vec2& strength,
                              int vibrato = 10, float randomness = 90, bool snapping = false,
                              bool fadeOut = true);

  // Alpha and colour: UI graphics (images, texts, skeleton graphics), sprite renderers,
  // skeletons in the world, canvas groups; a material's named float or colour.
  static TweenOf<float> Fade(Graphic* g, float alpha, float duration);
  static TweenOf<Color> ColorTo(Graphic* g, const Color& to, float duration);
  static TweenOf<float> Fade(SpriteRenderer* r, float alpha, float duration);
  static TweenOf<Color> ColorTo(SpriteRenderer* r, const Color& to, float duration);
  static TweenOf<float> Fade(SkeletonAnimation* s, float alpha, float duration);
  static TweenOf<float> Fade(CanvasGroup* g, float alpha, float duration);
  static TweenOf<float> Float(Material* m, const std::string& property, float to, float duration);
  static TweenOf<Color> ColorTo(Material* m, const std::string& property, const Color& to,
                                float duration);

  // Audio: the source's volume.
  static TweenOf<float> Fade(AudioSource* source, float volume, float duration);

  // The tweens of an object (and, for a game object, of its components). Returns how many.
  static int Kill(const Object* target, bool complete = false);
  static int Complete(const Object* target);
  static bool IsTweening(const Object* target);
  static void KillAll(bool complete = false);
  static int ActiveCount();

 private:
  static void Register(std::shared_ptr<TweenCore> core);
};

}  // namespace engine
