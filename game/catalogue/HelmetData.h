#pragma once

#include "engine/serial/TypeRegistry.h"
#include "game/catalogue/BuyableItem.h"

namespace engine {
class Sprite;
}

namespace zk {

// A helmet for the team; the race skeleton's skins are named after helmets.
class HelmetData : public BuyableItem {
 public:
  ENGINE_TYPE_NAME(HelmetData)
  void Visit(engine::FieldVisitor& v) override;

  engine::Sprite* selectionImage = nullptr;

  engine::Sprite* SelectionImage() const { return selectionImage; }
};

}  // namespace zk
