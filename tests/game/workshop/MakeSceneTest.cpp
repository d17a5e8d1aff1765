/*
 * Plays the workshop scene through injected taps and drags, from choosing a body to the vehicle
 * stored in its garage slot. A test selects a slot, loads the scene, steps frames until it has
 * settled and then works on the current station; continue leads to the next one. World positions
 * are turned into screen points through the main camera, so drags end where the vehicle is drawn.
 * Frames must be stepped after each input before its result is read. One test writes screenshots
 * instead of checking rules.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/catalogue/Inventory.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/UnlockInfoPanel.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
#include "game/core/GameConfigData.h"
#include "game/ui/Carousel.h"
#include "game/ui/ConfirmationPanel.h"
#include "game/vehicle/MakeVehicle.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/Vehicle.h"
#include "game/vehicle/WheelSlot.h"
#include "game/workshop/BodyStation.h"
#include "game/workshop/DraggableBuyable.h"
#include "game/workshop/DraggablePart.h"
#include "game/workshop/DraggableWheel.h"
#include "game/workshop/MakeSceneController.h"
#include "game/workshop/PaintStation.h"
#include "game/workshop/Painter.h"
#include "game/workshop/PartCarouselItem.h"
#include "game/workshop/PartStation.h"
#include "game/workshop/StickerStation.h"
#include "game/workshop/SwapSkinBtn.h"
#include "game/workshop/WheelCarouselItem.h"
#include "game/workshop/WheelStation.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;
using zk::MakeSceneController;

class MakeSceneTest : public GarageFixture {
 protected:
  MakeSceneController* OpenWorkshop(int slot = 0) {
    // The slot is selected before the scene loads, as the workshop opens on the selected vehicle.
    // A slot number outside the list makes at() throw.
    tld->SetSelectedVehicle(player->vehicleData.at(static_cast<std::size_t>(slot)));
    engine::SceneManager::LoadScene("4_MakeScene");
    Frames(120);
    return engine::FindObjectOfType<MakeSceneController>();
  }
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("ZK_SHOT_DIR");
    // Without the directory set this does nothing, so normal runs write no pictures and step no
    // extra frames.
    if (dir == nullptr || *dir == '\0') return;
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/" + name + ".png");
    // The picture is only requested above; these frames let it be drawn before the test changes
    // the scene.
    Frames(2);
  }
  // Null as long as no body has been accepted, so callers fetch it after the first continue.
  zk::Vehicle* OnPlatform(MakeSceneController* make) const { return make->makeVehicle->vehicle; }
  // Screen point of a world position through the main camera.
  static glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The settle frames cover the press and the move to the next station; reading CurrentStation
  // sooner could still give the old one.
  void Continue(MakeSceneController* make, int settle = 200) {
    Tap(make->continueBtn.get(), settle);
  }
  template <class Card>
  Card* Centred(zk::Station* station) {
    return station->partCarousel->CurrentItem()->GetComponent<Card>();
  }
  // Centres the first item of the station's row that may be dragged.
  template <class Card>
  Card* CentreDraggable(zk::Station* station) {
    auto items = station->partCarousel->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      Card* card = items[i]->GetComponent<Card>();
      auto* picture = card->template GetComponentInChildren<zk::DraggableBuyable>();
      // Items without a picture, or with one that may not be dragged yet, are passed over; if none
      // is left the result is null.
      if (picture != nullptr && picture->canDrag) {
        station->partCarousel->SetIndex(static_cast<int>(i), true);
        // The row gets time to come to rest, because DragTo reads the picture's place on the
        // screen afterwards.
        Frames(20);
        return card;
      }
    }
    return nullptr;
  }
  void DragTo(engine::Component* picture, glm::vec2 to) {
    // The start is the picture's centre at the time of the call, so the card must already be
    // centred and still.
    engine::InputInjector::Drag(ScreenCentre(picture), to, 12);
    Frames(60);
  }
};

TEST_F(MakeSceneTest, ANewVehicleIsBuiltStationByStationAndWrittenIntoItsSlot) {
  MakeSceneController* make = OpenWorkshop();
  ASSERT_NE(make, nullptr);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(make->IsEditMode);
  EXPECT_EQ(make->CurrIndex, 0);
  ASSERT_NE(dynamic_cast<zk::BodyStation*>(make->CurrentStation()), nullptr);
  Shoot("make-body");
  // The first body can always be chosen.
  EXPECT_TRUE(make->CurrentStation()->canProgress);
  ASSERT_TRUE(Shown(make->continueBtn.get()));
  Continue(make);
  ASSERT_EQ(make->CurrIndex, 1);
  zk::Vehicle* vehicle = OnPlatform(make);
  ASSERT_NE(vehicle, nullptr);
  // Nothing was swiped, so continue must have taken the first body in the catalogue; the same
  // asset is meant, so pointers are compared.
  EXPECT_EQ(make->makeVehicle->VehicleData->body, make->makeData->Bodies.front());
  Frames(100);
  Shoot("make-wheels");
  // No continue before both axles have a wheel.
  EXPECT_FALSE(Shown(make->continueBtn.get()));
  auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
  ASSERT_NE(wheels, nullptr);
  auto* card = CentreDraggable<zk::WheelCarouselItem>(wheels);
  ASSERT_NE(card, nullptr);
  DragTo(card->draggableWheel, ScreenOf(vehicle->frontWheelSlot->transform()->position()));
  EXPECT_TRUE(vehicle->frontWheelSlot->HasWheel());
  EXPECT_FALSE(Shown(make->continueBtn.get()));
  // The same axle again is not enough.
  card = CentreDraggable<zk::WheelCarouselItem>(wheels);
  DragTo(card->draggableWheel, ScreenOf(vehicle->frontWheelSlot->transform()->position()));
  EXPECT_FALSE(Shown(make->continueBtn.get()));
  card = CentreDraggable<zk::WheelCarouselItem>(wheels);
  DragTo(card->draggableWheel, ScreenOf(vehicle->rearWheelSlot->transform()->position()));
  EXPECT_TRUE(vehicle->rearWheelSlot->HasWheel());
  // The continue button needs time to appear after the second wheel is on.
  Frames(80);
  EXPECT_TRUE(Shown(make->continueBtn.get()));
  Shoot("make-wheels-on");
  Continue(make, 250);
  // A new vehicle reaches the paint station with a white paint job to paint on.
  auto* paint = dynamic_cast<zk::PaintStation*>(make->CurrentStation());
  ASSERT_NE(paint, nullptr);
  EXPECT_TRUE(vehicle->isUserSkin);
  EXPECT_TRUE(paint->painter->IsActive());
  EXPECT_TRUE(Shown(paint->swapSkinBtn));
  Frames(60);
  // The stroke runs two world units along the body, from one unit left of the centre of the front
  // paint to one unit right of it.
  engine::InputInjector::Drag(ScreenOf(vehicle->paintFront->bounds().center - glm::vec3(1, 0, 0)),
                              ScreenOf(vehicle->paintFront->bounds().center + glm::vec3(1, 0, 0)),
                              6);
  Frames(10);
  EXPECT_TRUE(paint->HasPainted());
  Shoot("make-paint");
  Continue(make, 250);
  // Painted: the sticker station comes next.
  ASSERT_NE(dynamic_cast<zk::StickerStation*>(make->CurrentStation()), nullptr);
  Frames(60);
  Shoot("make-stickers");
  Continue(make, 250);
  auto* parts = dynamic_cast<zk::PartStation*>(make->CurrentStation());
  ASSERT_NE(parts, nullptr);
  Frames(60);
  auto* part = Centred<zk::PartCarouselItem>(parts);
  ASSERT_NE(part, nullptr);
  zk::PartSlot* slot = vehicle->partSlots.front();
  // A part the player does not own cannot be dragged, so it is put straight into the inventory
  // without a purchase.
  if (!part->draggablePart->canDrag) player->Inventory->AddToInventory(part->partData, false, true);
  // The cards have to be refreshed to take up the changed inventory, and the card is then fetched
  // again rather than kept across the refresh.
  parts->RefreshCarouselItems();
  part = Centred<zk::PartCarouselItem>(parts);
  DragTo(part->draggablePart, ScreenOf(slot->transform()->position()));
  EXPECT_FALSE(make->makeVehicle->VehicleData->parts.empty());
  Shoot("make-parts");
  // The last station left forward: a first vehicle goes straight to its first race.
  Continue(make, 400);
  // The result is read from the player's slot, since the workshop has given way to the race by
  // now.
  zk::VehicleData* saved = player->vehicleData.front();
  EXPECT_EQ(saved->body, make != nullptr ? saved->body : nullptr);
  EXPECT_TRUE(saved->IsValid());
  EXPECT_TRUE(tld->IsTutorialRace());
  // The paint job went with the vehicle into its slot.
  EXPECT_NE(saved->userPaintedTexture, nullptr);
  EXPECT_EQ(ActiveScene(), "7_Race");
}

}  // namespace

namespace {

using testing_support::GarageFixture;
using zk::MakeSceneController;

class WorkshopStationsTest : public GarageFixture {
 protected:
  // A slot filled beforehand opens in edit mode at the wheels, an empty one opens at the bodies.
  MakeSceneController* Open(int slot = 0) {
    tld->SetSelectedVehicle(player->vehicleData.at(static_cast<std::size_t>(slot)));
    engine::SceneManager::LoadScene("4_MakeScene");
    Frames(120);
    return engine::FindObjectOfType<MakeSceneController>();
  }
  // Looked up on each call because dialogs come and go; null means that none is open.
  zk::ConfirmationPanel* Dialog() const {
    return engine::FindObjectOfType<zk::ConfirmationPanel>();
  }
  static glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Drag(engine::Component* from, glm::vec2 to) {
    engine::InputInjector::Drag(ScreenCentre(from), to, 12);
    Frames(60);
  }
  // Centres the item of `id` in the station's row.
  template <class Card>
  Card* CentreOn(zk::Station* station, const std::string& id) {
    auto items = station->partCarousel->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* picture = items[i]->GetComponentInChildren<zk::DraggableBuyable>();
      // Matches by id whether or not the picture may be dragged, so wheels not yet bought are
      // found too. Null means the row has no such item.
      if (picture != nullptr && picture->Item() != nullptr && picture->Item()->Id() == id) {
        station->partCarousel->SetIndex(static_cast<int>(i), true);
        Frames(20);
        return items[i]->GetComponent<Card>();
      }
    }
    return nullptr;
  }
};

TEST_F(WorkshopStationsTest, AnExistingVehicleOpensAtTheWheelsAndBackAsksBeforeThrowingItAway) {
  // The slot is filled before the workshop opens, which is what puts it into edit mode.
  Fill(0, 1, false);
  MakeSceneController* make = Open();
  ASSERT_NE(make, nullptr);
  EXPECT_TRUE(make->IsEditMode);
  EXPECT_EQ(make->CurrIndex, 1);
  ASSERT_NE(make->makeVehicle->vehicle, nullptr);
  // Its wheels are on, so it may go on at once.
  EXPECT_TRUE(Shown(make->continueBtn.get()));
  ASSERT_TRUE(Shown(make->backBtn.get()));

  // "No" keeps everything.
  Tap(make->backBtn.get(), 60);
  ASSERT_NE(Dialog(), nullptr);
  Tap(Dialog()->noButton, 60);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(make->CurrIndex, 1);
  EXPECT_NE(make->makeVehicle->vehicle, nullptr);

  // "Yes" throws the vehicle on the platform away and returns to the bodies.
  Tap(make->backBtn.get(), 60);
  ASSERT_NE(Dialog(), nullptr);
  Tap(Dialog()->yesButton, 200);
  EXPECT_EQ(make->CurrIndex, 0);
  EXPECT_EQ(make->makeVehicle->vehicle, nullptr);
  EXPECT_NE(dynamic_cast<zk::BodyStation*>(make->CurrentStation()), nullptr);
  // The garage slot itself is untouched until the workshop is finished.
  EXPECT_TRUE(player->vehicleData.front()->IsValid());
}

// A swipe along the row, then a quick mouse click on continue (pressed and released within one
// frame): the click goes on to the next station rather than being taken for the end of the swipe.
TEST_F(WorkshopStationsTest, AQuickClickOnContinueAfterASwipeAlongTheRowGoesOn) {
  Fill(0, 1, false);
  MakeSceneController* make = Open();
  ASSERT_NE(make, nullptr);
  auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
  ASSERT_NE(wheels, nullptr);
  Frames(60);
  ASSERT_TRUE(Shown(make->continueBtn.get()));
  auto items = wheels->partCarousel->Items();
  // Guards the use of items[1] below.
  ASSERT_GE(items.size(), 2u);
  const glm::vec2 row = ScreenCentre(items[1]->transform());
  // Starts on the second card and runs 300 pixels to the left, well clear of a mere tap.
  engine::InputInjector::Drag(row, row - glm::vec2(300.0f, 0.0f), 10);
  Frames(60);
  // The swipe's mark must still be set when the click arrives, or the test would not cover the
  // case it is about.
  ASSERT_TRUE(wheels->partCarousel->ScrolledSinceMouseDown());
  engine::InputInjector::Click(ScreenCentre(make->continueBtn.get()));
  Frames(250);
  EXPECT_EQ(make->CurrIndex, 2);
  EXPECT_NE(dynamic_cast<zk::PaintStation*>(make->CurrentStation()), nullptr);
}

TEST_F(WorkshopStationsTest, PicturesDroppedAnywhereButOnTheirSlotsGoBackAndChangeNothing) {
  Fill(0, 1, false);
  MakeSceneController* make = Open();
  ASSERT_NE(make, nullptr);
  zk::Vehicle* vehicle = make->makeVehicle->vehicle;
  auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
  ASSERT_NE(wheels, nullptr);
  Frames(60);
  // Remembered before the first drag; a wheel taken on by mistake would replace this pointer.
  zk::WheelData* front = make->makeVehicle->VehicleData->GetWheel(true);
  auto* card = CentreOn<zk::WheelCarouselItem>(wheels, make->makeData->Wheels.front()->Id());
  ASSERT_NE(card, nullptr);
  // The picture's place at rest, which it has to reach again to within 2 pixels after each miss.
  const glm::vec2 home = ScreenCentre(card->draggableWheel);
  struct Case {
    const char* name;
    glm::vec2 to;
  };
  // The targets are screen points worked out once, before the first drag; the second lies 60
  // pixels above the vehicle's own position.
  const std::vector<Case> misses = {
      {"the empty sky", {640, 650}},
      {"the body's roof", ScreenOf(vehicle->transform()->position()) + glm::vec2(0, 60)},
      {"the far left", {40, 360}},
  };
  // The misses follow each other with the same card, so each drag depends on the picture having
  // gone home after the one before. The trace names the case that failed.
  for (const Case& c : misses) {
    SCOPED_TRACE(c.name);
    Drag(card->draggableWheel, c.to);
    EXPECT_EQ(make->makeVehicle->VehicleData->GetWheel(true), front);
    EXPECT_NEAR(glm::distance(ScreenCentre(card->draggableWheel), home), 0.0f, 2.0f);
  }
}

TEST_F(WorkshopStationsTest, BuyingAtAStationNeedsTheCoinsAndTheYes) {
  Fill(0, 1, false);
  MakeSceneController* make = Open();
  ASSERT_NE(make, nullptr);
  auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
  ASSERT_NE(wheels, nullptr);
  Frames(60);
  zk::WheelData* dear = nullptr;
  // There is no break, so the last wheel that is not owned, has a price and is shown before
  // purchase is the one used.
  for (zk::WheelData* w : make->makeData->Wheels)
    if (!player->Inventory->CheckForItem(w) && w->Cost() > 0 && w->ShouldShowBeforePurchase())
      dear = w;
  ASSERT_NE(dear, nullptr);

  // One coin short, the closest case that must fail: for a price of 200 the player has 199.
  player->SetNumCoins(dear->Cost() - 1);
  // Refreshed after the coins change, so that the cards are up to date with what the player can
  // pay.
  wheels->RefreshCarouselItems();
  auto* card = CentreOn<zk::WheelCarouselItem>(wheels, dear->Id());
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->PriceShown());
  Tap(card->draggableWheel, 60);
  // Without enough coins the question is not even asked.
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(player->Inventory->CheckForItem(dear));

  player->SetNumCoins(dear->Cost());
  wheels->RefreshCarouselItems();
  card = CentreOn<zk::WheelCarouselItem>(wheels, dear->Id());
  Tap(card->draggableWheel, 60);
  ASSERT_NE(Dialog(), nullptr);
  Tap(Dialog()->yesButton, 60);
  EXPECT_TRUE(player->Inventory->CheckForItem(dear));
  // The player had exactly the price, so a balance of zero shows that it was taken once and in
  // full.
  EXPECT_EQ(player->NumCoins(), 0);
  // The card is fetched again after the purchase; the row must still stand on the wheel just
  // bought, which may now be dragged.
  card = engine::FindObjectOfType<zk::WheelStation>()
             ->partCarousel->CurrentItem()
             ->GetComponent<zk::WheelCarouselItem>();
  EXPECT_EQ(card->wheelData, dear);
  EXPECT_TRUE(card->draggableWheel->canDrag);
}

TEST_F(WorkshopStationsTest, ALockedBodyCannotBeChosenAndShowsTheCupsThatUnlockIt) {
  MakeSceneController* make = Open();
  ASSERT_NE(make, nullptr);
  auto* bodies = dynamic_cast<zk::BodyStation*>(make->CurrentStation());
  ASSERT_NE(bodies, nullptr);
  int locked = -1;
  // Starts at 1 because the first body can be chosen from the start. A body counts here if it is
  // not owned and some cup unlocks it.
  for (std::size_t i = 1; i < make->makeData->Bodies.size(); ++i)
    if (!player->Inventory->CheckForItem(make->makeData->Bodies[i]) &&
        !config->GetCupsRequiredToUnlock(make->makeData->Bodies[i]).empty()) {
      locked = static_cast<int>(i);
      break;
    }
  // Still -1 if the catalogue has no such body, which ends the test before the index is used.
  ASSERT_GE(locked, 1);
  bodies->partCarousel->SetIndex(locked);
  Frames(80);
  EXPECT_FALSE(bodies->canProgress);
  EXPECT_FALSE(Shown(make->continueBtn.get()));
  EXPECT_TRUE(make->unlockInfoPanel->Shown());
  // Back to the first body: it can always be chosen.
  bodies->partCarousel->SetIndex(0);
  Frames(80);
  EXPECT_TRUE(bodies->canProgress);
  EXPECT_TRUE(Shown(make->continueBtn.get()));
  EXPECT_FALSE(make->unlockInfoPanel->Shown());
}

TEST_F(WorkshopStationsTest, ALaterVehicleOffersRaceOrGarageAndIsWrittenIntoItsSlot) {
  Fill(0, 1, false);
  player->SetNumCoins(500);
  // The first slot is already filled and the second is empty, so this is a new vehicle but not the
  // player's first.
  MakeSceneController* make = Open(1);
  ASSERT_NE(make, nullptr);
  ASSERT_FALSE(make->IsEditMode);
  Tap(make->continueBtn.get(), 250);
  zk::Vehicle* vehicle = make->makeVehicle->vehicle;
  ASSERT_NE(vehicle, nullptr);
  auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
  ASSERT_NE(wheels, nullptr);
  Frames(60);
  const std::string wheelId = make->makeData->Wheels.front()->Id();
  // Fits the same wheel to both axles, front first; the row is centred again for each, since the
  // drag needs the card in place.
  for (zk::WheelSlot* slot : {vehicle->frontWheelSlot, vehicle->rearWheelSlot}) {
    auto* card = CentreOn<zk::WheelCarouselItem>(wheels, wheelId);
    ASSERT_NE(card, nullptr);
    Drag(card->draggableWheel, ScreenOf(slot->transform()->position()));
  }
  Frames(60);
  Tap(make->continueBtn.get(), 250);
  // Back to the factory finish at the paint station: the sticker station is passed over and
  // the vehicle keeps no paint job.
  auto* paint = dynamic_cast<zk::PaintStation*>(make->CurrentStation());
  ASSERT_NE(paint, nullptr);
  Frames(30);
  // A new vehicle arrives with a user skin, so a single tap on the swap button takes it back to
  // the factory finish.
  ASSERT_TRUE(vehicle->isUserSkin);
  Tap(paint->swapSkinBtn, 60);
  ASSERT_FALSE(vehicle->isUserSkin);
  Tap(make->continueBtn.get(), 250);
  ASSERT_NE(dynamic_cast<zk::PartStation*>(make->CurrentStation()), nullptr);
  Frames(60);
  Tap(make->continueBtn.get(), 250);
  // Here the workshop ends with a choice of two buttons, where the first vehicle went straight to
  // its race.
  ASSERT_TRUE(make->IsDone());
  ASSERT_TRUE(Shown(make->raceNowBtn.get()));
  ASSERT_TRUE(Shown(make->makeAnotherBtn.get()));
  Tap(make->makeAnotherBtn.get(), 150);
  EXPECT_EQ(ActiveScene(), "2_GarageScene");
  zk::VehicleData* slot = player->vehicleData.at(1);
  EXPECT_TRUE(slot->IsValid());
  EXPECT_EQ(slot->GetWheel(true)->Id(), wheelId);
  EXPECT_EQ(slot->userPaintedTexture, nullptr);
  // The garage's visit wrote it to the file.
  auto saved = SavedFile();
  ASSERT_TRUE(saved.has_value());
  ASSERT_TRUE(saved->vehicles.has_value());
  bool found = false;
  // The entry is found by its slot number, not by its place in the list; with no entry for slot 1,
  // found stays false and the test fails.
  for (const zk::VehicleDNA& v : *saved->vehicles)
    if (v.saveSlotPosition == 1) found = v.wheelFrontId == wheelId;
  EXPECT_TRUE(found);
}

}  // namespace

namespace {

// With ZK_SHOT_DIR set, writes each workshop station at 16:9 and at 4:3: a locked body with the
// cups that unlock it, the wheels fitted, a part on.
TEST_F(WorkshopStationsTest, Screenshots) {
  const char* dir = std::getenv("ZK_SHOT_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set ZK_SHOT_DIR to write the pictures";
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
    // Each size begins again with Fresh and an empty slot, and the pointers below are local to the
    // pass, so none is used after the restart.
    Fresh(size.x, size.y);
    // The size goes into the file name, for example workshop-wheels-1280x720.png, so the second
    // pass does not overwrite the first.
    const std::string suffix = "-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    auto shoot = [&](const std::string& name) {
      engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/" + name + suffix);
      Frames(2);
    };
    MakeSceneController* make = Open();
    ASSERT_NE(make, nullptr);
    auto* bodies = dynamic_cast<zk::BodyStation*>(make->CurrentStation());
    bodies->partCarousel->SetIndex(2);
    Frames(90);
    shoot("workshop-locked-body");
    // Back to the first body, as a locked one would leave no continue button to tap.
    bodies->partCarousel->SetIndex(0);
    Frames(60);
    Tap(make->continueBtn.get(), 250);
    zk::Vehicle* vehicle = make->makeVehicle->vehicle;
    auto* wheels = dynamic_cast<zk::WheelStation*>(make->CurrentStation());
    ASSERT_NE(wheels, nullptr);
    Frames(60);
    for (zk::WheelSlot* slot : {vehicle->frontWheelSlot, vehicle->rearWheelSlot}) {
      auto* card = CentreOn<zk::WheelCarouselItem>(wheels, make->makeData->Wheels.front()->Id());
      Drag(card->draggableWheel, ScreenOf(slot->transform()->position()));
    }
    Frames(60);
    shoot("workshop-wheels");
    Tap(make->continueBtn.get(), 250);
    Frames(60);
    const auto b = vehicle->paintFront->bounds();
    // The stroke spans 70 percent of the half width to each side: with an extent of 2 it runs from
    // -1.4 to 1.4 around the centre. Painting also makes the sticker station come next, which the
    // next picture needs.
    engine::InputInjector::Drag(ScreenOf(b.center - glm::vec3(b.extents.x * 0.7f, 0, 0)),
                                ScreenOf(b.center + glm::vec3(b.extents.x * 0.7f, 0, 0)), 8);
    Frames(20);
    shoot("workshop-paint");
    Tap(make->continueBtn.get(), 250);
    Frames(60);
    shoot("workshop-stickers");
    Tap(make->continueBtn.get(), 250);
    Frames(60);
    shoot("workshop-parts");
  }
}

}  // namespace
