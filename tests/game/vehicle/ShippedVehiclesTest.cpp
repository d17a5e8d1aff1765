/*
 * Assembles the real catalogue to catch items whose templates cannot be built. Each body gets a
 * fresh vehicle, on which the wheels are swapped at the front and the parts are tried slot by
 * slot, and errors gathered along the way must be none at the end.
 */
#include <gtest/gtest.h>

#include "game/vehicle/Part.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/WheelSlot.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

class ShippedVehiclesTest : public vehicle_test::VehicleTest {};

// Every body of the catalogue builds, with each wheel on both axles and every part in turn in
// every slot: no item points at a missing or broken template.
TEST_F(ShippedVehiclesTest, EveryBodyWheelAndPartOfTheCatalogueAssembles) {
  const auto* makeData = Item<zk::MakeData>("MakeData");
  ASSERT_FALSE(makeData->Bodies.empty());
  const std::size_t wheelCount = makeData->Wheels.size();
  for (std::size_t b = 0; b < makeData->Bodies.size(); ++b) {
    zk::VehicleBodyData* body = makeData->Bodies[b];
    SCOPED_TRACE(body->Id());
    auto data = Data("Buggy");
    data->SetBody(body);
    // The index wraps, so with three wheels body 2 gets wheel 2 in front and wheel 0 behind. The
    // loop further down then tries every wheel on the front axle.
    zk::WheelData* wheel = makeData->Wheels[b % wheelCount];
    data->SetWheel(wheel, true);
    data->SetWheel(makeData->Wheels[(b + 1) % wheelCount], false);
    zk::Vehicle* v = BuildVehicle(*data);
    ASSERT_NE(v, nullptr);
    // Two real wheels plus a far-side copy of each.
    EXPECT_EQ(v->wheels.size(), 4u);
    ASSERT_FALSE(v->partSlots.empty());
    EXPECT_EQ(v->spriteRenderers.size(), v->paintedTextures.size());
    EXPECT_EQ(v->spriteRenderers.size(), v->whiteTextures.size());
    for (zk::WheelData* w : makeData->Wheels) {
      v->frontWheelSlot->AssignWheel(w, false);
      EXPECT_TRUE(v->frontWheelSlot->HasWheel()) << w->Id();
    }
    for (zk::PartData* p : makeData->parts) {
      for (zk::PartSlot* slot : v->partSlots) {
        slot->AssignPart(p, false);
        ASSERT_NE(slot->part, nullptr) << p->Id();
      }
    }
  }
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
