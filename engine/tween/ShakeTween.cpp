#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"

namespace engine {

ShakeTween::ShakeTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 strength, int vibrato, float randomness, bool fadeOut)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(std::max(vibrato, 1)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {
  ease = Ease::Linear;
}

void ShakeTween::Startup() {
  origin_ = getter_ ? getter_() : glm::vec3(0.0f);
  const int swings = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
  points_.clear();
  for (int i = 0; i < swings; ++i) {
    const float amount = fadeOut_ ? 1.0f - static_cast<float>(i) / swings : 1.0f;
    glm::vec3 p = strength_ * amount * (i % 2 == 0 ? 1.0f : -1.0f);
    if (randomness_ > 0.0f) {
      // Turn the swing in the plane by a random angle; drawn only when asked for, so shakes
      // without randomness leave the shared random stream alone.
      const float a = Random::Range(-randomness_, randomness_) * Mathf::Deg2Rad;
      const float c = std::cos(a), s = std::sin(a);
      p = glm::vec3(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
    }
    points_.push_back(p);
  }
  points_.push_back(glm::vec3(0.0f));
}

void ShakeTween::Render(float, float t, int) {
  if (!setter_ || points_.empty()) return;
  const float e = Evaluate(ease, t);
  // From the origin through each swing and back to the origin, in equal segments.
  const int segments = static_cast<int>(points_.size());
  const float x = e * segments;
  const int i = std::min(static_cast<int>(x), segments - 1);
  const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : points_[i - 1];
  const glm::vec3 to = points_[i];
  glm::vec3 v = origin_ + from + (to - from) * (x - static_cast<float>(i));
  if (snapping) v = glm::vec3(std::round(v.x), std::round(v.y), std::round(v.z));
  setter_(v);
}

void ShakeTween::OnKilled() {
  if (setter_ && !completed) setter_(origin_);
}

}  // namespace engine
