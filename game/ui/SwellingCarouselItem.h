#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/ui/ICarouselItem.h"

namespace zk {

// A carousel card that swells to `selectedScale` once the row settles on it and shrinks back
// as soon as the row moves again. Subclasses call RememberScale() when they are set up.
class SwellingCarouselItem : public engine::Component, public ICarouselItem {
 public:
  void Visit(engine::FieldVisitor& v) override;

  float selectedScale = 1.1f;

  engine::GameObject* GO() override;
  engine::Transform* Transform() override;
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnSelected() override { isSelected = true; }
  void OnDeselected() override { isSelected = false; }

 protected:
  void OnDestroy() override;
  void RememberScale();

 private:
  bool isSelected = false;
  glm::vec3 initialScale{1.0f};
  engine::Tween selectedTween;
};

}  // namespace zk
