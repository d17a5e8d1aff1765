/*
 * Declares the paint pot of the carousel, whose carousel callbacks are empty because it learns of
 * selection through its button and the carousel's event.
 */
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serial/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/ui/ICarouselItem.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Template;
}  // namespace engine

namespace zk {

class BrushData;
class Carousel;
class Painter;

// One paint pot in the paint station's row: a tap picks it, and the painter takes its brush.
// Paints are never bought.
class CarouselItemPaintBrush : public engine::Component, public ICarouselItem {
 public:
  ENGINE_TYPE_NAME(CarouselItemPaintBrush)
  void Visit(engine::FieldVisitor& v) override;

  // Image i shows layer i of the brush's UI sprites.
  std::vector<engine::Image*> uiLayers;
  engine::GameObject* priceTag = nullptr;
  engine::Sprite* selectedSprite = nullptr;
  engine::Sprite* deselectedSprite = nullptr;
  bool isSelected = false;
  // Kept after setup so that OnDestroy can remove the handler from the same carousel.
  Carousel* carouselRef = nullptr;
  Painter* painter = nullptr;
  BrushData* brushData = nullptr;
  glm::vec3 initialScale{1.0f};
  engine::Button* button = nullptr;
  engine::Template* selectedIndicator = nullptr;
  // Created in Awake, and empty if the template is missing or has no Image; the pot then shows its
  // selection by scale alone.
  engine::Ref<engine::Image> selectionIndicatorInstance;

  void SetBrushData(Painter* p, BrushData* brush, Carousel* carousel);
  void Select();
  void Deselect();

  engine::GameObject* GO() override { return gameObject(); }
  engine::Transform* Transform() override { return transform(); }
  void OnMoveStart(int, int) override {}
  void OnMoveEnd(int) override {}
  void OnSelected() override {}
  void OnDeselected() override {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnItemSelected(engine::GameObject* item);
  // Both tweens are held so that a new one can stop its predecessor.
  engine::Tween scaleTween;
  engine::Tween indicatorTween;
};

}  // namespace zk
