#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/serial/TypeRegistry.h"

namespace engine {
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace zk {

// The flip number shown next to the vehicle on the HUD as each flip is counted in the air: fully
// visible for 50 frames, then fading over the next 100, following the spot where it was counted.
class FlipCounter : public engine::Component {
 public:
  ENGINE_TYPE_NAME(FlipCounter)

  static constexpr float kScreenShiftLeft = 100.0f;

  virtual void DisplayFlip(glm::vec3 worldPosition, int flipnumber);

  int LastFlipNumber() const { return lastFlipNumber; }
  glm::vec3 LastPosition() const { return lastPos; }
  float AlphaFade() const { return alphaFade; }
  engine::SkeletonGraphic* FlipGraphic() const { return flipGraphic; }
  engine::Text* FlipText() const { return flipText; }

  void Start() override;

 private:
  void Place();
  engine::Routine Fade();

  void SetAlpha(float alpha);

  engine::SkeletonGraphic* flipGraphic = nullptr;
  engine::Text* flipText = nullptr;  // the number drawn as text when there is no animation
  float alphaFade = 0.0f;
  glm::vec3 lastPos{0.0f};
  int lastFlipNumber = 0;
  engine::RoutineHandle fade;
};

}  // namespace zk
