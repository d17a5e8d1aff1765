/*
 * Plays finger drags over a buggy's part slots and checks where the part ends up and what the part
 * station is told. Screen turns a slot's place into pixels, DragPart injects the movement and runs
 * frames, and the slots report to StationLog, whose entries keep the order of the calls. A drag
 * needs both a station in the scene and a part fitted by hand, so tests that expect movement add
 * the station first and pass true to AssignPart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "game/catalogue/PartData.h"
#include "game/vehicle/IPartStation.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartSlot.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using engine::InputInjector;
using zk::PartSlot;
using Log = std::vector<std::string>;

// Stands in for the workshop's part station and writes down what the slots tell it.
class StationLog : public engine::Component, public zk::IPartStation {
 public:
  // Writes entries such as "set Spoiler 0", so one comparison covers the item, the slot and the
  // order of calls.
  void SetPart(zk::PartData* partData, int slotId) override {
    log.push_back("set " + partData->Id() + " " + std::to_string(slotId));
  }
  void ClearPart(int slotId) override { log.push_back("clear " + std::to_string(slotId)); }
  Log log;
};

// A buggy on the workshop platform under a camera, a spoiler fitted to slot 0 by hand.
class PartDragTest : public vehicle_test::VehicleTest {
 protected:
  // The base SetUp goes first because Data, BuildVehicle and Item come from that fixture. The
  // spoiler is only looked up here; each test fits it, choosing whether a station exists by then.
  void SetUp() override {
    VehicleTest::SetUp();
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 3.0f;
    data = Data("Buggy");
    vehicle = BuildVehicle(*data);
    spoiler = Item<zk::PartData>("Spoiler");
  }
  StationLog* AddStation() {
    return engine::GameObject::Create("PartStation")->AddComponent<StationLog>();
  }
  // The nudge is added after projection, so it is in screen pixels and not in world units.
  glm::vec2 Screen(engine::Component* c, glm::vec2 nudge = {0, 0}) const {
    const glm::vec3 p = camera->WorldToScreenPoint(c->transform()->position());
    return glm::vec2(p.x, p.y) + nudge;
  }
  // Runs more frames than the 5 given to the drag, so the drop has been dealt with before the
  // caller checks the result.
  void DragPart(glm::vec2 from, glm::vec2 to) {
    InputInjector::Drag(from, to, 5);
    Frames(9);
  }
  // There is no bounds check: i must be a slot the buggy has.
  PartSlot* Slot(int i) const { return vehicle->partSlots[static_cast<std::size_t>(i)]; }

  engine::Camera* camera = nullptr;
  std::unique_ptr<zk::VehicleData> data;
  zk::Vehicle* vehicle = nullptr;
  zk::PartData* spoiler = nullptr;
};

TEST_F(PartDragTest, FittedInTheWorkshopThePartIsAnnouncedAndCanBeDragged) {
  StationLog* station = AddStation();
  // The flag true marks a part fitted by hand, which the station hears about and the player can
  // drag. With false, as in the last test, neither happens.
  Slot(0)->AssignPart(spoiler, true);
  EXPECT_EQ(station->log, (Log{"set Spoiler 0"}));
  ASSERT_NE(Slot(0)->part, nullptr);
  EXPECT_TRUE(Slot(0)->part->IsInteractable());
  EXPECT_EQ(Slot(0)->part->partData, spoiler);
  EXPECT_FALSE(Slot(0)->placementIndicator->activeSelf());
}

TEST_F(PartDragTest, DroppedOnAnotherSlotThePartMovesThere) {
  StationLog* station = AddStation();
  Slot(0)->AssignPart(spoiler, true);
  // A Ref turns null once its object is destroyed, where a plain pointer would dangle. The move is
  // expected to destroy this instance and leave a different one in the target slot.
  engine::Ref<engine::GameObject> original(Slot(0)->partInstance);
  DragPart(Screen(Slot(0)), Screen(Slot(2)));
  EXPECT_FALSE(Slot(0)->HasPart());
  EXPECT_TRUE(Slot(0)->placementIndicator->activeSelf());
  ASSERT_TRUE(Slot(2)->HasPart());
  EXPECT_EQ(Slot(2)->partData, spoiler);
  // The new slot is announced before the old one is cleared, so a station briefly knows the part
  // in both slots and must keep its entries by slot number.
  EXPECT_EQ(station->log, (Log{"set Spoiler 0", "set Spoiler 2", "clear 0"}));
  EXPECT_EQ(original.get(), nullptr);
}

TEST_F(PartDragTest, DroppedOffTheBodyThePartIsRemoved) {
  StationLog* station = AddStation();
  Slot(0)->AssignPart(spoiler, true);
  // An offset of 260 pixels is far enough to miss the slots, so the part is removed and not moved.
  DragPart(Screen(Slot(0)), Screen(Slot(0), {0, 260}));
  EXPECT_FALSE(vehicle->HasPartAssigned());
  EXPECT_TRUE(Slot(0)->placementIndicator->activeSelf());
  EXPECT_EQ(station->log.back(), "clear 0");
}

TEST_F(PartDragTest, DroppedOnItsOwnSlotThePartGoesBackWhereItWas) {
  AddStation();
  Slot(0)->AssignPart(spoiler, true);
  engine::GameObject* part = Slot(0)->partInstance;
  const glm::vec3 start = part->transform()->localPosition();
  // Starts on the part and ends still over its own slot, off centre.
  InputInjector::Drag(Screen(Slot(0)), Screen(Slot(0), {14, 8}), 3);
  // The position is checked twice because the return may take time: after 5 frames the part must
  // be away from its start, and after 15 more it must be back.
  Frames(5);
  EXPECT_NE(part->transform()->localPosition(), start);  // it followed the finger
  Frames(15);
  // Unlike a move to another slot, this keeps the same instance.
  EXPECT_EQ(Slot(0)->partInstance, part);
  EXPECT_NEAR(part->transform()->localPosition().x, start.x, 1e-4f);
  EXPECT_NEAR(part->transform()->localPosition().y, start.y, 1e-4f);
}

TEST_F(PartDragTest, NoDragWithoutAStationOrForAPartFittedFromData) {
  // Outside the workshop there is no station: the drag is ignored.
  Slot(0)->AssignPart(spoiler, true);
  // The part was fitted with true, so the lack of a station is the only thing holding it in place.
  const glm::vec3 at = Slot(0)->partInstance->transform()->position();
  DragPart(Screen(Slot(0)), Screen(Slot(2)));
  EXPECT_TRUE(Slot(0)->HasPart());
  EXPECT_EQ(Slot(0)->partInstance->transform()->position(), at);
  EXPECT_FALSE(Slot(2)->HasPart());
  // With a station, a part fitted from data still does not move.
  StationLog* station = AddStation();
  // Slot 1 is used because slot 0 still holds the hand-fitted spoiler. The log must stay empty:
  // neither the earlier spoiler, this fitting nor the drag is reported.
  Slot(1)->AssignPart(Item<zk::PartData>("Horn"), false);
  DragPart(Screen(Slot(1)), Screen(Slot(2)));
  EXPECT_TRUE(Slot(1)->HasPart());
  EXPECT_FALSE(Slot(2)->HasPart());
  EXPECT_TRUE(station->log.empty());
}

}  // namespace
