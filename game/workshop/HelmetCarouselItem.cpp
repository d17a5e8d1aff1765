/*
 * Fills one carousel entry: the draggable picture gets the helmet and its scene, then the base
 * class presents the image with the owned and affordable flags.
 */
#include "game/workshop/HelmetCarouselItem.h"

#include "engine/serial/FieldVisitor.h"
#include "game/catalogue/HelmetData.h"
#include "game/workshop/DraggableHelmet.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(HelmetCarouselItem);

void HelmetCarouselItem::Visit(engine::FieldVisitor& v) {
  BuyableCarouselItem::Visit(v);
  engine::Field(v, "draggableHelmet", draggableHelmet);
}

void HelmetCarouselItem::SetHelmetData(HelmetData* helmet, bool owned, bool affordable,
                                       HelmetSceneController* scene, Carousel* carousel) {
  // A null helmet leaves the entry as it was.
  if (helmet == nullptr) return;
  if (draggableHelmet != nullptr) draggableHelmet->sceneController = scene;
  if (draggableHelmet != nullptr) draggableHelmet->HelmetData = helmet;
  Present(draggableHelmet, helmet, helmet->SelectionImage(), owned, affordable, carousel);
}

HelmetData* HelmetCarouselItem::Helmet() const {
  // The entry keeps no copy of its own; the draggable picture holds the helmet.
  return draggableHelmet != nullptr ? draggableHelmet->HelmetData : nullptr;
}

}  // namespace zk
