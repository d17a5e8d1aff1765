/*
 * Feeds Vehicle::Build and VehicleData::Build with missing, wrong or unknown items and checks how
 * far each problem spreads. Without a usable body there is no vehicle at all; a wheel or part
 * without a template costs only its own slot; an unknown id in a save is replaced by the first
 * catalogue item. The error list separates the cases, since bad templates are logged and replaced
 * ids are not.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/VehicleDNA.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/WheelSlot.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using zk::Vehicle;

class VehicleBadDataTest : public vehicle_test::VehicleTest {};

TEST_F(VehicleBadDataTest, NoBodyOrAMissingBodyTemplateGivesNoVehicleAndLeavesNothingBehind) {
  auto* missing = engine::AssetDatabase::Create<zk::VehicleBodyData>("GhostBody");
  missing->bodyTemplate = "NoSuchTemplate";
  // A template that is not a vehicle at all.
  auto* notAVehicle = engine::AssetDatabase::Create<zk::VehicleBodyData>("WheelAsBody");
  notAVehicle->bodyTemplate = "WheelRound";
  auto blank = Data("Buggy");
  blank->SetBody(nullptr);
  engine::GameObject* root = engine::GameObject::Create("Racers");
  // Null data and a vehicle without a body are refused silently: the count of two errors below
  // leaves room only for the two bad templates.
  EXPECT_EQ(Vehicle::Build(nullptr, root->transform()), nullptr);
  EXPECT_EQ(Vehicle::Build(blank.get(), root->transform()), nullptr);
  for (zk::VehicleBodyData* body : {missing, notAVehicle}) {
    auto data = Data("Buggy");
    data->SetBody(body);
    EXPECT_EQ(Vehicle::Build(data.get(), root->transform()), nullptr) << body->Id();
  }
  // Each failure names the body and its template, so the log says what to mend.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("GhostBody"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"NoSuchTemplate\" does not exist"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"WheelRound\" has no Vehicle component"), std::string::npos)
      << errors[1];
  // A half-built object may be destroyed only at the end of a frame, so one frame passes before
  // the children of the root are counted.
  Frames(1);
  EXPECT_EQ(root->transform()->childCount(), 0);
  EXPECT_TRUE(engine::FindObjectsOfType<zk::Vehicle>(true).empty());
}

TEST_F(VehicleBadDataTest, ItemsWithoutTemplatesLeaveTheirSlotsEmpty) {
  auto* noWheel = engine::AssetDatabase::Create<zk::WheelData>("GhostWheel");
  noWheel->wheelAsset = "NoSuchWheel";
  // This item names no template at all, while the wheel above names one that does not exist. Both
  // must end in an empty slot.
  auto* noPart = engine::AssetDatabase::Create<zk::PartData>("GhostPart");
  auto data = Data("Buggy");
  data->SetWheel(noWheel, true);
  data->SetPart(noPart, 0);
  data->SetPart(Item<zk::PartData>("Horn"), 1);
  Vehicle* v = BuildVehicle(*data);
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->frontWheelSlot->HasWheel());
  EXPECT_TRUE(v->rearWheelSlot->HasWheel());
  // The rear wheel and its copy. An axle that could not be fitted adds nothing to the list, so
  // code walking it meets no null entries.
  EXPECT_EQ(v->wheels.size(), 2u);
  EXPECT_FALSE(v->partSlots[0]->HasPart());
  EXPECT_EQ(v->partSlots[0]->partData, nullptr);
  EXPECT_TRUE(v->partSlots[1]->HasPart());
  // Everything else still works on the half-built vehicle.
  v->SetPhysics(true);
  // These calls have no checks of their own; they must simply get through with the front axle
  // empty, physics on and frames running.
  v->SetWheelSpeed(1.0f);
  v->ToggleWheelAnim(true);
  Frames(5);
  v->SetPhysics(false);
}

TEST_F(VehicleBadDataTest, ASaveNamingUnknownItemsBuildsWithTheCataloguesFirstItems) {
  auto* makeData = Item<zk::MakeData>("MakeData");
  zk::VehicleData data;
  zk::VehicleDNA dna;
  dna.teamId = "Foxes";
  // The body, the front wheel and one part have unknown ids, while the rest resolve. The horn is a
  // known part, but it sits in slot 9, which the built body lacks.
  dna.bodyId = "TankFromAnOldVersion";
  dna.wheelFrontId = "SquareWheel";
  dna.wheelBackId = "RoundWheel";
  dna.helmetId = "StarHelmet";
  dna.parts.push_back({9, "Horn"});
  dna.parts.push_back({0, "Jetpack"});
  data.SetDNA(dna);
  data.Build(makeData);
  ASSERT_TRUE(data.IsReady());
  Vehicle* v = BuildVehicle(data);
  ASSERT_NE(v, nullptr);
  // The vehicle object carries the name of its body template, which shows that the first body was
  // used.
  EXPECT_EQ(v->gameObject()->name(), makeData->Bodies.front()->BodyTemplate());
  EXPECT_EQ(v->frontWheelSlot->wheelItem, makeData->Wheels.front());
  EXPECT_EQ(v->partSlots[0]->partData, makeData->parts.front());
  // The horn from slot 9 is dropped, not moved to a free slot.
  EXPECT_FALSE(v->partSlots[1]->HasPart());
  EXPECT_FALSE(v->partSlots[2]->HasPart());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
