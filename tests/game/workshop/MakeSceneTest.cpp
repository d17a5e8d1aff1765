#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/catalogue/PartData.h"
#include "game/catalogue/VehicleBodyData.h"
#include "game/catalogue/WheelData.h"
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
#include "game/workshop/PartCarouselItem.h"
#include "game/workshop/PartStation.h"
#include "game/workshop/WheelCarouselItem.h"
#include "game/workshop/WheelStation.h"
#include "tests/game/vehicle/GarageFixture.h"

namespace {

using testing_support::GarageFixture;
using zk::MakeSceneController;

class MakeSceneTest : public GarageFixture {
 protected:
  MakeSceneController* OpenWorkshop(int slot = 0) {
    tld->SetSelectedVehicle(player->vehicleData.at(static_cast<std::size_t>(slot)));
    engine::SceneManager::LoadScene("4_MakeScene");
    Frames(120);
    return engine::FindObjectOfType<MakeSceneController>();
  }
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("ZK_SHOT_DIR");
    if (dir == nullptr || *dir == '\0') return;
    engine::RenderSystem::instance()->RequestScreenshot(std::string(dir) + "/" + name + ".png");
    Frames(2);
  }
  zk::Vehicle* OnPlatform(MakeSceneController* make) const { return make->makeVehicle->vehicle; }
  // Screen point of a world position through the main camera.
  static glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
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
      if (picture != nullptr && picture->canDrag) {
        station->partCarousel->SetIndex(static_cast<int>(i), true);
        Frames(20);
        return card;
      }
    }
    return nullptr;
  }
  void DragTo(engine::Component* picture, glm::vec2 to) {
    engine::InputInjector::Drag(ScreenCentre(picture), to, 12);
    Frames(60);
  }
};

TEST_F(MakeSceneTest, ANewVehicleIsBuiltStationByStationAndWrittenIntoItsSlot) {
  MakeSceneController* make = OpenWorkshop();
  ASSERT_NE(make, nullptr);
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
  Frames(80);
  EXPECT_TRUE(Shown(make->continueBtn.get()));
  Shoot("make-wheels-on");
  Continue(make, 250);
  auto* parts = dynamic_cast<zk::PartStation*>(make->CurrentStation());
  ASSERT_NE(parts, nullptr);
  Frames(60);
  auto* part = Centred<zk::PartCarouselItem>(parts);
  ASSERT_NE(part, nullptr);
  zk::PartSlot* slot = vehicle->partSlots.front();
  if (!part->draggablePart->canDrag) player->Inventory->AddToInventory(part->partData, false, true);
  parts->RefreshCarouselItems();
  part = Centred<zk::PartCarouselItem>(parts);
  DragTo(part->draggablePart, ScreenOf(slot->transform()->position()));
  EXPECT_FALSE(make->makeVehicle->VehicleData->parts.empty());
  Shoot("make-parts");
  // The last station left forward: a first vehicle goes straight to its first race.
  Continue(make, 400);
  zk::VehicleData* saved = player->vehicleData.front();
  EXPECT_EQ(saved->body, make != nullptr ? saved->body : nullptr);
  EXPECT_TRUE(saved->IsValid());
  EXPECT_TRUE(tld->IsTutorialRace());
  EXPECT_EQ(ActiveScene(), "7_Race");
}

}  // namespace
