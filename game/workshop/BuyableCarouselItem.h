#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "game/ui/ICarouselItem.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace zk {

class BuyableItem;
class Carousel;
class DraggableBuyable;

// A catalogue item in a workshop carousel: a bubble behind its draggable picture and, while the
// item is not owned and costs coins, a price tag that shows whether the player can afford it.
class BuyableCarouselItem : public engine::Component, public ICarouselItem {
 public:
  void Visit(engine::FieldVisitor& v) override;

  engine::Image* bubble = nullptr;
  engine::Color bubbleColour = engine::Color::white();
  engine::Color bubbleDesaturatedColour{0.6f, 0.6f, 0.65f, 1.0f};
  engine::Image* priceTag = nullptr;
  engine::Text* priceTagVal = nullptr;
  engine::Sprite* priceTagCantAfford = nullptr;
  engine::Sprite* priceTagAfford = nullptr;

  // The price tag is shown: not owned, and not free.
  bool PriceShown() const;

  engine::GameObject* GO() override;
  engine::Transform* Transform() override;
  void OnMoveStart(int targetIndex, int currentIndex) override;
  void OnMoveEnd(int currentIndex) override;
  void OnSelected() override;
  void OnDeselected() override;

 protected:
  // Bubble, price tag and the picture's drag and purchase state for `item`.
  void Present(DraggableBuyable* draggable, BuyableItem* item, engine::Sprite* picture, bool owned,
               bool affordable, Carousel* carousel);
};

}  // namespace zk
