/*
 * Fills a carousel card by handing its part to the card and its draggable, then letting the base
 * class's Present do the display.
 */
#include "game/workshop/PartCarouselItem.h"

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/PartData.h"
#include "game/workshop/DraggablePart.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(PartCarouselItem);

void PartCarouselItem::Visit(engine::FieldVisitor& v) {
  BuyableCarouselItem::Visit(v);
  engine::Field(v, "draggablePart", draggablePart);
}

void PartCarouselItem::SetPartData(PartData* part, bool owned, bool affordable,
                                   Carousel* carousel) {
  // A null part leaves the card as it was.
  if (part == nullptr) return;
  partData = part;
  if (draggablePart != nullptr) draggablePart->partData = part;
  Present(draggablePart, part, part->SelectionImage(), owned, affordable, carousel);
}

}  // namespace zk
