#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/serial/TypeRegistry.h"
#include "game/ui/ICarouselItem.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zk {

class Carousel;
class DraggableHelmet;
class HelmetData;
class HelmetSceneController;

// One helmet in the helmet carousel: a bubble behind the draggable picture and, while the helmet
// is not owned and costs coins, a price tag that says whether the player can afford it.
class HelmetCarouselItem : public engine::Component, public ICarouselItem {
 public:
  ENGINE_TYPE_NAME(HelmetCarouselItem)
  void Visit(engine::FieldVisitor& v) override;

  DraggableHelmet* draggableHelmet = nullptr;
  engine::Image* bubble = nullptr;
  engine::Color bubbleColour = engine::Color::white();
  engine::Color bubbleDesaturatedColour{0.6f, 0.6f, 0.65f, 1.0f};
  engine::Image* priceTag = nullptr;
  engine::Text* priceTagVal = nullptr;
  engine::Sprite* priceTagCantAfford = nullptr;
  engine::Sprite* priceTagAfford = nullptr;

  void SetHelmetData(HelmetData* helmet, bool owned, bool affordable, HelmetSceneController* scene,
                     Carousel* carousel);
  HelmetData* Helmet() const;
  // The price tag is shown: not owned, and not free.
  bool PriceShown() const;

  // ICarouselItem
  engine::GameObject* GO() override;
  engine::Transform* Transform() override;
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnSelected() override;
  void OnDeselected() override;
};

}  // namespace zk
