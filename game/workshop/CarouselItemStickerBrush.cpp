/*
 * Connects a sticker brush to its carousel entry. The painter and brush go to the draggable
 * picture, and the shared Present handles the colours, price and drag state.
 */
#include "game/workshop/CarouselItemStickerBrush.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/catalogue/BrushData.h"
#include "game/workshop/DraggableStickerBrush.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(CarouselItemStickerBrush);

void CarouselItemStickerBrush::Visit(engine::FieldVisitor& v) {
  BuyableCarouselItem::Visit(v);
  engine::Field(v, "draggableBrush", draggableBrush);
}

void CarouselItemStickerBrush::SetBrushData(Painter* painter, BrushData* brush, bool owned,
                                            bool affordable, Carousel* carousel) {
  // A null brush leaves the entry as it was.
  if (brush == nullptr) return;
  brushData = brush;
  if (draggableBrush != nullptr) {
    draggableBrush->painter = painter;
    draggableBrush->brushData = brush;
  }
  // The brush doubles as the item for sale, so its own cost decides whether a price shows.
  Present(draggableBrush, brush, brush->brush, owned, affordable, carousel);
}

}  // namespace zk
