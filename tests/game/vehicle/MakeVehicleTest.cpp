/*
 * Tests how the workshop handles a vehicle being made or edited. Workshop puts the selected slot
 * into a TransitoryLevelData and runs one frame, after which MakeVehicle holds its own copy of the
 * selection and, if there was a body, a vehicle built from it. Edits go to that copy until
 * SaveMakeChanges writes them to a slot. The tests follow this path from a full, an empty and a
 * null selection and then replace the body; the last one fits a wheel to a vehicle built without
 * MakeVehicle.
 */
#include "game/vehicle/MakeVehicle.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/TransitoryLevelData.h"
#include "game/vehicle/IWheelStation.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/Wheel.h"
#include "game/vehicle/WheelSlot.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using zk::MakeVehicle;

// Records the wheels announced to it. The test does not pass it to the vehicle, so it has to be
// found through the scene.
class WheelStationLog : public engine::Component, public zk::IWheelStation {
 public:
  void SetWheel(zk::WheelData* wheelItem, bool isFrontWheel) override {
    log.push_back(wheelItem->Id() + (isFrontWheel ? " front" : " rear"));
  }
  std::vector<std::string> log;
};

class MakeVehicleTest : public vehicle_test::VehicleTest {
 protected:
  MakeVehicle* Workshop(zk::VehicleData* selected) {
    auto* hand = engine::AssetDatabase::Create<zk::TransitoryLevelData>("Hand");
    hand->SetSelectedVehicle(selected);
    auto* go = engine::GameObject::Create("MakeVehicle");
    go->transform()->SetPosition({4, -1, 0});
    auto* make = go->AddComponent<MakeVehicle>();
    // Both references are set before the first frame runs, so that the component has them when it
    // builds its vehicle.
    make->transitoryLevelData = hand;
    make->makeData = Item<zk::MakeData>("MakeData");
    Frames(1);
    return make;
  }
};

TEST_F(MakeVehicleTest, BuildsAWorkingCopyOfTheSelectedVehicleAndRollsItOntoThePlatform) {
  auto slot = Data("Truck");
  slot->SetPart(Item<zk::PartData>("Horn"), 1);
  MakeVehicle* make = Workshop(slot.get());
  ASSERT_NE(make->vehicle, nullptr);
  ASSERT_NE(make->VehicleData, nullptr);
  EXPECT_NE(make->VehicleData.get(), slot.get());
  EXPECT_EQ(make->VehicleData->parts, slot->parts);
  EXPECT_EQ(make->vehicle->transform()->parent(), make->transform());
  EXPECT_TRUE(make->HasFrontWheel() && make->HasRearWheel() && make->HasPartAssigned());
  // Edits reach the copy only.
  make->ClearPartData(1);
  EXPECT_TRUE(make->VehicleData->parts.empty());
  EXPECT_EQ(slot->parts.size(), 1u);
  // It waits 0.9 s, then bounces to the platform offset in 0.3 s.
  Frames(40);
  EXPECT_EQ(make->vehicle->transform()->localPosition(), glm::vec3(0.0f));
  Frames(25);
  const glm::vec2 offset = make->vehicle->makeOffset;
  EXPECT_EQ(make->vehicle->transform()->localPosition(), glm::vec3(offset, 0.0f));
}

TEST_F(MakeVehicleTest, AnEmptyOrMissingSelectionStartsWithoutAVehicle) {
  zk::VehicleData empty;
  empty.SetTeam(Item<zk::Team>("Owls"));  // chosen on the team screen, nothing built yet
  for (zk::VehicleData* selected : {&empty, static_cast<zk::VehicleData*>(nullptr)}) {
    MakeVehicle* make = Workshop(selected);
    EXPECT_EQ(make->vehicle, nullptr);
    ASSERT_NE(make->VehicleData, nullptr);
    EXPECT_FALSE(make->IsCustomPaintJob() || make->HasFrontWheel() || make->HasPartAssigned());
    // There is no result to compare: both calls must simply get by without a vehicle.
    make->Bounce();
    make->Reset();
  }
}

TEST_F(MakeVehicleTest, SavingKeepsTheSlotsTeamAndHelmetAndDropsAnUnshownPaintJob) {
  const auto oldPaint = engine::Texture2D::Create(8, 8, engine::Color::white());
  for (const bool showPaint : {false, true}) {
    SCOPED_TRACE(showPaint ? "shows the paint job" : "shows the factory finish");
    auto slot = Data("Buggy");
    slot->SetTeam(Item<zk::Team>("Bears"));
    slot->SetPaintedTexture(oldPaint);
    MakeVehicle* make = Workshop(slot.get());
    ASSERT_NE(make->vehicle, nullptr);
    EXPECT_TRUE(make->IsAlreadyPainted());
    EXPECT_TRUE(make->IsCustomPaintJob());
    // The switch takes the custom paint job out of view, and the save then clears the slot's
    // texture.
    if (!showPaint) make->vehicle->SwitchToPaintedSkin();
    make->SetWheelData(Item<zk::WheelData>("StarWheel"), true);
    // Changed on the copy to show that the save leaves the slot's own team and helmet alone, while
    // the new wheel does go through.
    make->VehicleData->SetTeam(Item<zk::Team>("Frogs"));
    make->VehicleData->SetHelmet(Item<zk::HelmetData>("StripeHelmet"));
    make->SaveMakeChanges(slot.get());
    EXPECT_EQ(slot->team, Item<zk::Team>("Bears"));
    EXPECT_EQ(slot->helmet, Item<zk::HelmetData>("StarHelmet"));
    EXPECT_EQ(slot->wheelFront, Item<zk::WheelData>("StarWheel"));
    EXPECT_EQ(slot->userPaintedTexture, showPaint ? oldPaint : nullptr);
  }
}

TEST_F(MakeVehicleTest, AFirstVehicleSavedIntoAnEmptySlotGetsTheFirstHelmet) {
  zk::VehicleData slot;
  slot.SetTeam(Item<zk::Team>("Bears"));
  MakeVehicle* make = Workshop(&slot);
  auto built = Data("Truck");
  // Fills the working copy with a finished Truck in place of the building steps; the slot itself
  // has a team and no helmet.
  make->VehicleData->Clone(*built, true);
  make->SaveMakeChanges(&slot);
  EXPECT_EQ(slot.team, Item<zk::Team>("Bears"));
  EXPECT_EQ(slot.body, Item<zk::VehicleBodyData>("Truck"));
  EXPECT_EQ(slot.helmet, Item<zk::MakeData>("MakeData")->Helmets.front());
  EXPECT_TRUE(slot.IsValid());
}

TEST_F(MakeVehicleTest, ANewBodyReplacesTheVehicleAndResetRemovesIt) {
  auto slot = Data("Buggy");
  MakeVehicle* make = Workshop(slot.get());
  // A Ref turns null once its object is destroyed. Reset clears the vehicle pointer at once, while
  // the object itself is checked after one more frame.
  engine::Ref<engine::GameObject> first(make->vehicle->gameObject());
  make->Reset();
  EXPECT_EQ(make->vehicle, nullptr);
  Frames(1);
  EXPECT_EQ(first.get(), nullptr);
  // The body station builds the new body and hands it over.
  auto* truck = Item<zk::VehicleBodyData>("Truck");
  zk::VehicleData bodyOnly;
  bodyOnly.SetBody(truck);
  zk::Vehicle* built = zk::Vehicle::Build(&bodyOnly, nullptr);
  ASSERT_NE(built, nullptr);
  make->SetVehicle(truck, built->gameObject());
  EXPECT_EQ(make->vehicle, built);
  EXPECT_EQ(built->transform()->parent(), make->transform());
  EXPECT_EQ(make->VehicleData->body, truck);
  // The new body starts without wheels, while the team chosen before stays.
  EXPECT_EQ(make->VehicleData->wheelFront, nullptr);
  EXPECT_EQ(make->VehicleData->team, slot->team);
}

TEST_F(MakeVehicleTest, AWheelFittedInTheWorkshopStandsUprightAndIsAnnounced) {
  auto* station = engine::GameObject::Create("WheelStation")->AddComponent<WheelStationLog>();
  zk::VehicleData bodyOnly;
  bodyOnly.SetBody(Item<zk::VehicleBodyData>("Buggy"));
  zk::Vehicle* v = zk::Vehicle::Build(&bodyOnly, nullptr);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->wheels.empty());
  // Tilts the vehicle by 20 degrees, so a wheel that just took over its parent's rotation would
  // fail the check for upright.
  v->transform()->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
  v->rearWheelSlot->AssignWheel(Item<zk::WheelData>("ChunkyWheel"));
  EXPECT_EQ(station->log, (std::vector<std::string>{"ChunkyWheel rear"}));
  ASSERT_TRUE(v->rearWheelSlot->HasWheel());
  // One assignment to the rear slot adds two wheels.
  EXPECT_EQ(v->wheels.size(), 2u);
  // A tiny negative tilt can read as almost 360, so the distance to the nearer end is taken:
  // 359.9995 becomes 0.0005.
  const float z = v->rearWheelSlot->wheel->transform()->eulerAngles().z;
  EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 1e-3f);
}

}  // namespace
