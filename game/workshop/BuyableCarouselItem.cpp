/*
 * Sets the look of a purchasable carousel entry from three facts: whether it is owned, what it
 * costs and whether the player can afford it. Derived items call Present, which also passes the
 * drag and purchase state on to the draggable picture.
 */
#include "game/workshop/BuyableCarouselItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/BuyableItem.h"
#include "game/ui/Carousel.h"
#include "game/workshop/DraggableBuyable.h"

namespace zk {

void BuyableCarouselItem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "bubble", bubble);
  engine::Field(v, "bubbleColour", bubbleColour);
  engine::Field(v, "bubbleDesaturatedColour", bubbleDesaturatedColour);
  engine::Field(v, "priceTag", priceTag);
  engine::Field(v, "priceTagVal", priceTagVal);
  engine::Field(v, "priceTagCantAfford", priceTagCantAfford);
  engine::Field(v, "priceTagAfford", priceTagAfford);
}

void BuyableCarouselItem::Present(DraggableBuyable* draggable, BuyableItem* item,
                                  engine::Sprite* picture, bool owned, bool affordable,
                                  Carousel* carousel) {
  if (item == nullptr) return;
  // A cost of zero or less counts as free, so the item can be dragged without being owned and
  // shows no price.
  const bool free = item->Cost() <= 0;
  if (draggable != nullptr) {
    draggable->carouselRef = carousel;
    draggable->SetItem(item, owned || free, affordable, picture);
  }
  if (bubble != nullptr)
    bubble->color = owned || affordable ? bubbleColour : bubbleDesaturatedColour;
  // An unowned item costing 50 that the player can afford gets the full bubble colour and the
  // affordable tag, but cannot be dragged until it is bought.
  const bool showPrice = !owned && !free;
  if (priceTag != nullptr) {
    priceTag->gameObject()->SetActive(showPrice);
    engine::Sprite* tag = affordable ? priceTagAfford : priceTagCantAfford;
    if (tag != nullptr) priceTag->SetSprite(tag);
  }
  if (priceTagVal != nullptr) priceTagVal->SetText(std::to_string(item->Cost()));
}

bool BuyableCarouselItem::PriceShown() const {
  // Reads the state that Present left on the tag, and is false without a tag.
  return priceTag != nullptr && priceTag->gameObject()->activeSelf();
}

engine::GameObject* BuyableCarouselItem::GO() {
  return gameObject();
}
engine::Transform* BuyableCarouselItem::Transform() {
  return transform();
}
void BuyableCarouselItem::OnMoveStart(int, int) {}
void BuyableCarouselItem::OnMoveEnd(int) {}
void BuyableCarouselItem::OnSelected() {}
void BuyableCarouselItem::OnDeselected() {}

}  // namespace zk
