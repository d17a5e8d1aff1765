/*
 * Adds the draggable wheel to the base card's serialized fields and fills the card from a wheel.
 */
#include "game/workshop/WheelCarouselItem.h"

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/WheelData.h"
#include "game/workshop/DraggableWheel.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(WheelCarouselItem);

void WheelCarouselItem::Visit(engine::FieldVisitor& v) {
  BuyableCarouselItem::Visit(v);
  engine::Field(v, "draggableWheel", draggableWheel);
}

void WheelCarouselItem::SetWheelData(WheelData* wheel, bool owned, bool affordable,
                                     Carousel* carousel) {
  // A null wheel leaves the card as it was; otherwise card and draggable are given the same wheel.
  if (wheel == nullptr) return;
  wheelData = wheel;
  if (draggableWheel != nullptr) draggableWheel->wheelData = wheel;
  Present(draggableWheel, wheel, wheel->SelectionImage(), owned, affordable, carousel);
}

}  // namespace zk
