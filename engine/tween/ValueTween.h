#pragma once

#include <cmath>
#include <functional>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace tween_detail {

inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
  return a + (b - a) * t;
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * t;
}
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
  return a + (b - a) * t;
}
// Unclamped, so back and elastic eases overshoot colours too (the renderer clamps).
inline Color Lerp(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

inline float Snap(float v) {
  return std::round(v);
}
template <class V>
V Snap(V v) {
  for (int i = 0; i < V::length(); ++i) v[i] = std::round(v[i]);
  return v;
}
inline Color Snap(Color c) {
  return c;
}

inline float Add(float a, float b) {
  return a + b;
}
template <class V>
V Add(const V& a, const V& b) {
  return a + b;
}
inline Color Add(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

}  // namespace tween_detail

// Tweens a value read and written through a getter and setter, from the value found when the
// tween starts (or a given start) to an end value.
template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  // Starts from `value` instead of the current one and shows it at once.
  void SetFrom(T value) {
    from_ = value;
    if (setter_ && !TargetGone()) setter_(value);
  }
  const T& endValue() const { return end_; }
  // Picks the end from the start when the tween starts (rotations take the short way round).
  void SetEndFromStart(std::function<T(const T& start, const T& end)> fn) {
    endFromStart_ = std::move(fn);
  }

 protected:
  void Startup() override {
    start_ = from_ ? *from_ : (getter_ ? getter_() : T{});
    if (relative) end_ = tween_detail::Add(start_, end_);
    if (endFromStart_) end_ = endFromStart_(start_, end_);
  }
  void Render(float, float t, int) override {
    if (!setter_) return;
    T v = tween_detail::Lerp(start_, end_, Evaluate(ease, t));
    if (snapping) v = tween_detail::Snap(v);
    setter_(v);
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  std::optional<T> from_;
  std::function<T(const T&, const T&)> endFromStart_;
};

}  // namespace engine
