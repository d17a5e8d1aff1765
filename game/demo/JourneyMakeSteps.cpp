/*
 * Builds a vehicle in the workshop by visiting its stations in turn: body, wheels, paint,
 * stickers, parts. After each continue the current station is read again and its type decides what
 * happens, so body, paint and stickers are passed over when they are not the current station,
 * while a missing wheel or part station fails the journey. Targets on the vehicle are world
 * positions, turned into pixels and then into the screen fractions that Drag expects.
 */
#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/catalogue/BrushData.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/MakeData.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/core/PlayerData.h"
#include "game/demo/JourneyDirector.h"
#include "game/demo/JourneySteps.h"
#include "game/ui/Carousel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/VehicleData.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/BodyStation.h"
#include "game/workshop/CarouselItemPaintBrush.h"
#include "game/workshop/DraggableBuyable.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/Painter.h"
#include "game/workshop/PartStation.h"
#include "game/workshop/StickerStation.h"
#include "game/workshop/WheelStation.h"

namespace zk {

namespace {

glm::vec2 Fraction(glm::vec2 pixels) {
  // The inverse of the scaling in Drag: (640, 360) on a 1280 by 720 screen gives (0.5, 0.5).
  return pixels / glm::vec2(static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
}

glm::vec2 ScreenOf(glm::vec3 world) {
  const engine::Camera* camera = engine::Camera::main();
  // Without a main camera the point falls back to the screen's origin.
  const glm::vec3 s = camera != nullptr ? camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
  return {s.x, s.y};
}

// The first picture of the station's row that may be dragged, centred.
DraggableBuyable* CentreDraggable(Station& station) {
  // Null covers both a station without a row and a row with nothing to drag; callers must check
  // for it.
  if (!station.partCarousel) return nullptr;
  auto items = station.partCarousel->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    auto* picture = items[i]->GetComponentInChildren<DraggableBuyable>();
    // Items without a picture, or whose picture may not be dragged now, are passed over.
    if (picture != nullptr && picture->canDrag) {
      station.partCarousel->SetIndex(static_cast<int>(i), true);
      return picture;
    }
  }
  return nullptr;
}

engine::Routine DragOnto(JourneyDirector& director, DraggableBuyable* picture, glm::vec3 world,
                         const std::string& label) {
  // The position is read at this moment, so the row must have come to rest first; callers wait a
  // little between centring a picture and dragging it.
  const glm::vec2 from = JourneyDirector::ScreenPoint(picture->gameObject());
  co_await director.Drag(Fraction(from), Fraction(ScreenOf(world)), label, 1.2f);
}

engine::Routine Continue(JourneyDirector& director, MakeSceneController& make,
                         const std::string& label, float settle) {
  co_await director.Tap(make.continueBtn.get(), label, settle);
}

// The first body, two wheels onto the two axles, a part onto the first part slot, then on.
engine::Routine MakeSteps(JourneyDirector& director, int) {
  engine::Ref<MakeSceneController> make(engine::FindObjectOfType<MakeSceneController>());
  if (!make || make->makeVehicle == nullptr) {
    director.Finish(false, "workshop: no make scene controller");
    co_return;
  }
  co_await director.Wait(2.0f);
  // The cast gives null for any other station, and the body stage is then skipped.
  if (auto* body = dynamic_cast<BodyStation*>(make->CurrentStation())) {
    if (body->CentredBody() != nullptr) director.Say("body: " + body->CentredBody()->Id());
    // The long settle time lets the change of station finish before CurrentStation is read again
    // below.
    co_await Continue(director, *make, "continue", 4.5f);
  }
  Vehicle* vehicle = make->makeVehicle->vehicle;
  auto* wheels = dynamic_cast<WheelStation*>(make->CurrentStation());
  // Later stages all use the vehicle, so the journey cannot go on without it.
  if (vehicle == nullptr || wheels == nullptr) {
    director.Finish(false, "workshop: no vehicle at the wheel station");
    co_return;
  }
  co_await director.Wait(1.5f);
  for (WheelSlot* slot : {vehicle->frontWheelSlot, vehicle->rearWheelSlot}) {
    // Searched afresh for each axle, since the first drop may have changed what the row offers.
    DraggableBuyable* wheel = CentreDraggable(*wheels);
    // A missing wheel or slot leaves that axle bare without failing the journey.
    if (wheel == nullptr || slot == nullptr) continue;
    co_await director.Wait(0.4f);
    co_await DragOnto(director, wheel, slot->transform()->position(),
                      wheel->Item()->Id() +
                          (slot->isFrontWheel ? " onto the front axle" : " onto the back axle"));
  }
  co_await director.Wait(1.0f);
  co_await Continue(director, *make, "continue", 5.0f);
  // Paint: three strokes across the body with two paints.
  if (auto* paint = dynamic_cast<PaintStation*>(make->CurrentStation())) {
    co_await director.Wait(1.0f);
    const auto b = vehicle->paintFront->bounds();
    // Maps -1 to 1 across the body to a screen fraction, with 0 at its centre. With centre x 2 and
    // half width 3, -0.7 gives the world x 2 - 2.1 = -0.1.
    auto at = [&b](float fx, float fy) {
      return Fraction(ScreenOf(b.center + glm::vec3(b.extents.x * fx, b.extents.y * fy, 0.0f)));
    };
    struct Stroke {
      int paintIndex;
      float x0, y0, x1, y1;
    };
    const Stroke strokes[] = {
        {0, -0.7f, 0.0f, 0.7f, 0.0f}, {0, -0.5f, -0.4f, 0.5f, -0.4f}, {1, -0.3f, 0.3f, 0.6f, 0.2f}};
    // No pot is picked yet, so the first stroke taps one. The paint indices run 0, 0, 1: the
    // second stroke keeps the pot and the third changes it, making two taps for three strokes.
    int picked = -1;
    for (const Stroke& st : strokes) {
      if (st.paintIndex != picked && paint->partCarousel) {
        auto items = paint->partCarousel->Items();
        // The row may hold fewer paints than the strokes ask for; the stroke is then still drawn,
        // with whatever is selected.
        if (st.paintIndex < static_cast<int>(items.size())) {
          auto* pot = items[static_cast<std::size_t>(st.paintIndex)]
                          ->GetComponent<CarouselItemPaintBrush>();
          if (pot != nullptr && pot->button != nullptr) {
            co_await director.Tap(pot->button, "paint " + pot->brushData->Id(), 0.6f);
            // Set only after a real tap, so a pot that could not be tapped is tried again by the
            // next stroke that wants it.
            picked = st.paintIndex;
          }
        }
      }
      co_await director.Drag(at(st.x0, st.y0), at(st.x1, st.y1), "stroke", 0.6f);
    }
    // Reported but not required: an unpainted body still goes on to the next station.
    director.Say(std::string("painted: ") + (paint->HasPainted() ? "yes" : "no"));
    director.Shoot("4_MakeScene-painted");
    co_await Continue(director, *make, "continue", 5.0f);
  }
  // Stickers: one onto the body.
  if (auto* stickers = dynamic_cast<StickerStation*>(make->CurrentStation())) {
    co_await director.Wait(1.0f);
    if (DraggableBuyable* sticker = CentreDraggable(*stickers)) {
      co_await director.Wait(0.4f);
      // Aimed slightly off the centre, 0.4 along x and 0.1 along y in world units.
      co_await DragOnto(director, sticker,
                        vehicle->paintFront->bounds().center + glm::vec3(0.4f, 0.1f, 0.0f),
                        sticker->Item()->Id() + " onto the body");
    }
    director.Say(std::string("sticker placed: ") + (stickers->HasPlacedASticker() ? "yes" : "no"));
    director.Shoot("4_MakeScene-sticker");
    co_await Continue(director, *make, "continue", 5.0f);
  }
  auto* parts = dynamic_cast<PartStation*>(make->CurrentStation());
  // The slot list is checked here because front() on an empty vector is undefined.
  if (parts == nullptr || vehicle->partSlots.empty()) {
    director.Finish(false, "workshop: no part station");
    co_return;
  }
  co_await director.Wait(1.0f);
  // With no part to drag the vehicle simply goes on without one.
  if (DraggableBuyable* part = CentreDraggable(*parts)) {
    co_await director.Wait(0.4f);
    co_await DragOnto(director, part, vehicle->partSlots.front()->transform()->position(),
                      part->Item()->Id() + " onto a part slot");
  }
  director.Shoot("4_MakeScene-parts");
  const VehicleData* copy = make->makeVehicle->VehicleData.get();
  if (copy != nullptr)
    director.Say("vehicle: " + std::string(copy->body ? copy->body->Id() : "?") + ", " +
                 std::to_string(copy->parts.size()) + " part(s)");
  // The race button after this is checked before it is tapped, because Tap on an inactive control
  // would end the journey as failed.
  co_await Continue(director, *make, "continue", 4.0f);
  // A player's first vehicle goes straight to its first race; later ones choose.
  if (make && make->raceNowBtn && make->raceNowBtn->gameObject()->activeInHierarchy())
    co_await director.Tap(make->raceNowBtn.get(), "race now", 4.0f);
}

}  // namespace

ZK_JOURNEY_STEPS("4_MakeScene", &MakeSteps);

}  // namespace zk
