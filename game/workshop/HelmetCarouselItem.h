/*
 * Declares the carousel entry that ties a helmet to its draggable picture, filled by SetHelmetData
 * and read back through Helmet.
 */
#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/workshop/BuyableCarouselItem.h"

namespace zk {

class Carousel;
class DraggableHelmet;
class HelmetData;
class HelmetSceneController;

// One helmet in the helmet carousel.
class HelmetCarouselItem : public BuyableCarouselItem {
 public:
  ENGINE_TYPE_NAME(HelmetCarouselItem)
  void Visit(engine::FieldVisitor& v) override;

  // May be null; both methods below test it before use.
  DraggableHelmet* draggableHelmet = nullptr;

  void SetHelmetData(HelmetData* helmet, bool owned, bool affordable, HelmetSceneController* scene,
                     Carousel* carousel);
  HelmetData* Helmet() const;
};

}  // namespace zk
