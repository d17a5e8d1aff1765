#pragma once

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "game/workshop/Draggableitem.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace zk {

class BuyableItem;

// A draggable carousel picture of a catalogue item: dragged when owned or free, otherwise a tap
// asks to buy it (or shakes it, with "cant_buy", when the player cannot afford it).
class DraggableBuyable : public Draggableitem {
 public:
  void Visit(engine::FieldVisitor& v) override;

  engine::Image* DraggableImage = nullptr;
  engine::Color draggableColour = engine::Color::white();
  engine::Color draggableDesaturatedColour{0.55f, 0.55f, 0.6f, 1.0f};
  bool canAfford = false;

  // A tap on an item that is not owned but affordable: buy it?
  engine::Event<BuyableItem*, engine::Sprite*> OnClicked;

  // The item, whether it may be dragged, whether the player can afford it, and its picture.
  void SetItem(BuyableItem* item, bool mayDrag, bool affordable, engine::Sprite* picture);
  BuyableItem* Item() const { return item; }

  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  // Wheels and helmets ignore a tap that ended a swipe of the row.
  bool ignoreTapAfterScroll = true;

 private:
  BuyableItem* item = nullptr;
  engine::Sprite* picture = nullptr;
};

}  // namespace zk
