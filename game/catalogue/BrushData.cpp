/*
 * Reads a brush as a buyable item with its type, sprites, colour, scale and fill rate.
 */
#include "game/catalogue/BrushData.h"

#include "engine/render/Sprite.h"

namespace zk {

ENGINE_REGISTER_ASSET(BrushData);

void BrushData::Visit(engine::FieldVisitor& v) {
  BuyableItem::Visit(v);
  engine::Field(v, "brushType", brushType);
  // An unknown type is reported and replaced by Paint, so the brush still holds a usable type.
  if (v.IsReading() && brushType != BrushType::Paint && brushType != BrushType::Sticker) {
    v.Fail("brushType", "not a brush type");
    brushType = BrushType::Paint;
  }
  engine::Field(v, "brushUI", brushUI);
  engine::Field(v, "brush", brush);
  engine::Field(v, "colour", colour);
  engine::Field(v, "scale", scale);
  engine::Field(v, "fillRate", fillRate);
}

}  // namespace zk
