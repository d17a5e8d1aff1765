/*
 * Chooses the workshop hint from the station that is current when RunIdle is called. Each
 * station's branch looks at what the vehicle still lacks, shows the matching press or drag, and
 * falls to Tick once the work is done. The body station has no such test of the vehicle, so there
 * arrowPressed, set by the arrow's click handler, decides between the arrow and the tick.
 */
#include "game/ui/IdlePromptsMake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/WheelData.h"
#include "game/ui/HandPrompt.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/BodyStation.h"
#include "game/workshop/CarouselItemPaintBrush.h"
#include "game/workshop/CarouselItemStickerBrush.h"
#include "game/workshop/DraggablePart.h"
#include "game/workshop/DraggableStickerBrush.h"
#include "game/workshop/DraggableWheel.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/PartCarouselItem.h"
#include "game/workshop/PartStation.h"
#include "game/workshop/StickerStation.h"
#include "game/workshop/WheelCarouselItem.h"
#include "game/workshop/WheelStation.h"

namespace zk {

ENGINE_REGISTER_COMPONENT(IdlePromptsMake);

void IdlePromptsMake::Visit(engine::FieldVisitor& v) {
  IdlePrompts::Visit(v);
  engine::Field(v, "makeSceneController", makeSceneController);
  engine::Field(v, "arrowBtn", arrowBtn);
  engine::Field(v, "tickBtn", tickBtn);
  engine::Field(v, "makeVehicle", makeVehicle);
  engine::Field(v, "wheelStation", wheelStation);
  engine::Field(v, "paintStation", paintStation);
  engine::Field(v, "stickerStation", stickerStation);
  engine::Field(v, "partStation", partStation);
}

void IdlePromptsMake::OnAwake() {
  if (arrowBtn) arrowBtn->onClick.Add(this, &IdlePromptsMake::OnArrowPressed);
}

void IdlePromptsMake::OnDestroy() {
  if (arrowBtn) arrowBtn->onClick.Remove(this, &IdlePromptsMake::OnArrowPressed);
  IdlePrompts::OnDestroy();
}

void IdlePromptsMake::OnArrowPressed() {
  arrowPressed = true;
  // One press is all that has to be known, so the handler takes itself off the button; OnDestroy
  // covers the case where the arrow was never pressed.
  if (arrowBtn) arrowBtn->onClick.Remove(this, &IdlePromptsMake::OnArrowPressed);
}

void IdlePromptsMake::Tick() {
  // Shared ending of the station branches. With the tick button hidden it shows nothing.
  if (Visible(tickBtn.get())) Press(&HandPrompt::GuideMakeTick, ScreenPoint(tickBtn.get()));
}

namespace {

// Size for the picture that travels with the hand: the rect's size times its local scale times
// factor. A rect of 100 by 100 at scale 1 with factor 1.3 gives 130 by 130.
glm::vec2 CarouselSize(const engine::Component* picture, float factor) {
  auto* rt = picture != nullptr ? dynamic_cast<const engine::RectTransform*>(picture->transform())
                                : nullptr;
  // No picture, or one without a RectTransform, gets a square of 150 times factor, so 195 for 1.3.
  if (rt == nullptr) return glm::vec2(150.0f * factor);
  return rt->sizeDelta() * glm::vec2(rt->localScale()) * factor;
}

}  // namespace

void IdlePromptsMake::RunIdle() {
  // Nothing is chosen while the scene moves between stations.
  if (makeSceneController == nullptr || makeSceneController->IsInTransition) return;
  Station* station = makeSceneController->CurrentStation();
  // vehicle is null whenever makeVehicle is, so the branches below that test vehicle can use
  // makeVehicle without a test of their own.
  Vehicle* vehicle = makeVehicle != nullptr ? makeVehicle->vehicle : nullptr;
  // The body station is known by its type; the others are compared with the station fields.
  if (dynamic_cast<BodyStation*>(station) != nullptr) {
    if (arrowPressed) {
      Tick();
    } else if (Visible(arrowBtn.get())) {
      Press(&HandPrompt::GuideMakeArrow, ScreenPoint(arrowBtn.get()));
    }
    return;
  }
  // The null test matters when no station is current: an unset wheelStation would otherwise
  // compare equal to it.
  if (station == wheelStation && wheelStation != nullptr && vehicle != nullptr) {
    WheelCarouselItem* item = wheelStation->CurrCarouselItem;
    WheelSlot* target = nullptr;
    // The rear wheel comes first, and the front is asked for only once the rear is on. With both
    // on, target stays null and the tick is shown.
    if (!makeVehicle->HasRearWheel()) {
      target = vehicle->rearWheelSlot;
    } else if (!makeVehicle->HasFrontWheel()) {
      target = vehicle->frontWheelSlot;
    }
    if (target == nullptr) {
      Tick();
      return;
    }
    if (item == nullptr || item->draggableWheel == nullptr || item->wheelData == nullptr) return;
    Drag(&HandPrompt::GuideMakeWheelDrag, ScreenPoint(item->draggableWheel),
         ScreenOfWorld(target->transform()->position()), item->wheelData->SelectionImage(),
         CarouselSize(item->draggableWheel, 1.3f));
    return;
  }
  if (station == paintStation && paintStation != nullptr && vehicle != nullptr) {
    // A job that is not custom fails both tests below and goes straight to the tick. A custom one
    // goes through choosing a paint, painting, then the tick.
    const bool custom = makeVehicle->IsCustomPaintJob();
    CarouselItemPaintBrush* item = paintStation->CurrCarouselItem;
    if (!paintStation->HasSelectedAPaint && custom && item != nullptr) {
      Press(&HandPrompt::GuideMakePaintSelect, ScreenPoint(item));
    } else if (!paintStation->HasPainted() && custom) {
      // The stroke runs along x from 3 units left of the vehicle's position to 3 units right: at x
      // = 2 it goes from -1 to 5. Both ends are turned into screen points.
      const glm::vec3 centre = vehicle->transform()->position();
      // This guide is called on handPrompt directly, not through Press or Drag, so the flag is set
      // and Done() passed here.
      idleInProgress = true;
      handPrompt->GuideMakePaintPaint(ScreenOfWorld(centre - glm::vec3(3.0f, 0.0f, 0.0f)),
                                      ScreenOfWorld(centre + glm::vec3(3.0f, 0.0f, 0.0f)), Done());
    } else {
      Tick();
    }
    return;
  }
  if (station == stickerStation && stickerStation != nullptr && vehicle != nullptr) {
    // One placed sticker is enough to move on to the tick.
    if (stickerStation->HasPlacedASticker()) {
      Tick();
      return;
    }
    CarouselItemStickerBrush* item = stickerStation->CurrCarouselItem;
    if (item == nullptr || item->draggableBrush == nullptr || item->brushData == nullptr) return;
    // The picture is the brush itself, sized by the brush's own scale: 100 by 50 at scale 2 gives
    // 200 by 100.
    Drag(&HandPrompt::GuideMakeStickerDrag, ScreenPoint(item->draggableBrush),
         ScreenOfWorld(vehicle->transform()->position()), item->brushData->brush,
         CarouselSize(item->draggableBrush, item->brushData->scale));
    return;
  }
  if (station == partStation && partStation != nullptr && vehicle != nullptr) {
    if (makeVehicle->HasPartAssigned()) {
      Tick();
      return;
    }
    PartCarouselItem* item = partStation->CurrCarouselItem;
    if (item == nullptr || item->draggablePart == nullptr || item->partData == nullptr) return;
    // Asked for only when no part is assigned yet. The slot comes as x and y, and z = 0 is added
    // to make a world point.
    const glm::vec2 slot = vehicle->GetEmptyPartSlotPosition();
    Drag(&HandPrompt::GuideMakePartDrag, ScreenPoint(item->draggablePart),
         ScreenOfWorld({slot, 0.0f}), item->partData->SelectionImage(),
         CarouselSize(item->draggablePart, 1.0f));
    return;
  }
  // Reached for a station that matches no branch above, and for the wheel, paint, sticker and part
  // stations when there is no vehicle.
  Tick();
}

}  // namespace zk
