#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/TweenCore.h"

namespace engine {

// Shakes a position about where it was when the shake began: `vibrato` swings per second
// along the strength's axes, each swing turned by up to `randomness` degrees, shrinking to
// nothing when `fadeOut`. It always ends, and a killed shake puts the target back, so a shake
// never leaves its target off its place.
class ShakeTween : public TweenCore {
 public:
  ShakeTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
             glm::vec3 strength, int vibrato, float randomness, bool fadeOut);

 protected:
  void Startup() override;
  void Render(float loopTime, float t, int loopIndex) override;
  void OnKilled() override;

 private:
  std::function<glm::vec3()> getter_;
  std::function<void(glm::vec3)> setter_;
  glm::vec3 strength_;
  int vibrato_;
  float randomness_;
  bool fadeOut_;
  glm::vec3 origin_{0.0f};
  std::vector<glm::vec3> points_;  // offsets the shake passes through, ending at zero
};

}  // namespace engine
