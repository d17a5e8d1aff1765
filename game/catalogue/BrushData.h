#pragma once

#include "engine/core/Color.h"
#include "engine/serial/TypeRegistry.h"
#include "game/catalogue/BrushType.h"
#include "game/catalogue/BrushUIData.h"
#include "game/catalogue/BuyableItem.h"

namespace engine {
class Sprite;
}

namespace zk {

// A paint or a sticker: the painter stamps `brush` in `colour` at `scale`, laying paint at
// `fillRate`.
class BrushData : public BuyableItem {
 public:
  ENGINE_TYPE_NAME(BrushData)
  void Visit(engine::FieldVisitor& v) override;

  BrushType brushType = BrushType::Paint;
  BrushUIData brushUI;
  engine::Sprite* brush = nullptr;
  engine::Color colour = engine::Color::white();
  float scale = 1.0f;
  float fillRate = 1.0f;
};

}  // namespace zk
