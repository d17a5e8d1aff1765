/*
 * Decides what a tap on a catalogue picture does, using the state given by SetItem. Draggable
 * items ignore taps, unaffordable ones shake, and the rest raise OnClicked with the item and
 * picture.
 */
#include "game/workshop/DraggableBuyable.h"

#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/ui/Carousel.h"
#include "game/workshop/MakeSceneSoundNames.h"

namespace zk {

void DraggableBuyable::Visit(engine::FieldVisitor& v) {
  Draggableitem::Visit(v);
  engine::Field(v, "DraggableImage", DraggableImage);
  engine::Field(v, "draggableColour", draggableColour);
  engine::Field(v, "draggableDesaturatedColour", draggableDesaturatedColour);
}

void DraggableBuyable::SetItem(BuyableItem* newItem, bool mayDrag, bool affordable,
                               engine::Sprite* newPicture) {
  Init();
  item = newItem;
  picture = newPicture;
  canDrag = mayDrag;
  canAfford = affordable;
  // Falls back to the Image on this object when none was assigned.
  if (DraggableImage == nullptr) DraggableImage = GetComponent<engine::Image>();
  if (DraggableImage != nullptr) {
    DraggableImage->SetSprite(newPicture);
    DraggableImage->color = mayDrag || affordable ? draggableColour : draggableDesaturatedColour;
  }
}

void DraggableBuyable::OnPointerClick(engine::PointerEventData& /*e*/) {
  if (canDrag || item == nullptr) return;
  // The end of a swipe also arrives as a click, and must not start a purchase.
  if (ignoreTapAfterScroll && carouselRef && carouselRef->ScrolledSinceMouseDown()) return;
  if (!canAfford) {
    SoundManager::PlaySound(MakeSceneSoundNames::cant_buy);
    // Tweens on the transform are ended first, so that a quick second tap does not start its shake
    // on top of them.
    engine::Tweens::Kill(transform(), true);
    if (rectTransform != nullptr) {
      engine::Tweens::ShakeAnchorPos(rectTransform, 1.0f, {100.0f, 0.0f}, 10, 0.0f, false, false)
          .SetUnscaled();
    } else {
      engine::Tweens::ShakePosition(transform(), 1.0f, {100.0f, 0.0f, 0.0f}, 10, 0.0f, false, false)
          .SetUnscaled();
    }
    return;
  }
  OnClicked.Invoke(item, picture);
}

}  // namespace zk
