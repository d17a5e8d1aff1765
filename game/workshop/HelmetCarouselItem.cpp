#include "game/workshop/HelmetCarouselItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/HelmetData.h"
#include "game/ui/Carousel.h"
#include "game/workshop/DraggableHelmet.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(HelmetCarouselItem);

void HelmetCarouselItem::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "draggableHelmet", draggableHelmet);
  engine::Field(v, "bubble", bubble);
  engine::Field(v, "bubbleColour", bubbleColour);
  engine::Field(v, "bubbleDesaturatedColour", bubbleDesaturatedColour);
  engine::Field(v, "priceTag", priceTag);
  engine::Field(v, "priceTagVal", priceTagVal);
  engine::Field(v, "priceTagCantAfford", priceTagCantAfford);
  engine::Field(v, "priceTagAfford", priceTagAfford);
}

void HelmetCarouselItem::SetHelmetData(HelmetData* helmet, bool owned, bool affordable,
                                       HelmetSceneController* scene, Carousel* carousel) {
  if (helmet == nullptr) return;
  const bool free = helmet->Cost() <= 0;
  if (draggableHelmet != nullptr) {
    draggableHelmet->carouselRef = carousel;
    draggableHelmet->SetHelmet(helmet, owned || free, affordable, scene);
  }
  if (bubble != nullptr)
    bubble->color = owned || affordable ? bubbleColour : bubbleDesaturatedColour;
  const bool showPrice = !owned && !free;
  if (priceTag != nullptr) {
    priceTag->gameObject()->SetActive(showPrice);
    engine::Sprite* tag = affordable ? priceTagAfford : priceTagCantAfford;
    if (tag != nullptr) priceTag->SetSprite(tag);
  }
  if (priceTagVal != nullptr) priceTagVal->SetText(std::to_string(helmet->Cost()));
}

HelmetData* HelmetCarouselItem::Helmet() const {
  return draggableHelmet != nullptr ? draggableHelmet->HelmetData : nullptr;
}

bool HelmetCarouselItem::PriceShown() const {
  return priceTag != nullptr && priceTag->gameObject()->activeSelf();
}

engine::GameObject* HelmetCarouselItem::GO() {
  return gameObject();
}
engine::Transform* HelmetCarouselItem::Transform() {
  return transform();
}
void HelmetCarouselItem::OnMoveStart(int, int) {}
void HelmetCarouselItem::OnMoveEnd(int) {}
void HelmetCarouselItem::OnSelected() {}
void HelmetCarouselItem::OnDeselected() {}

}  // namespace zk
