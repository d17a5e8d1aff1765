/*
 * Checks that a marker eases down onto the ground below its parent. A floor on another layer
 * counts as no floor, and the marker then comes to rest at the maximum distance, 30 - 75 = -45.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/race/FindGround.h"
#include "tests/support/EngineFixture.h"

namespace {

class FindGroundTest : public testing_support::EngineTest {
 protected:
  FindGroundTest() { assetsDir = ZK_ASSETS_DIR; }
};

TEST_F(FindGroundTest, TheMarkerEasesOntoTheGroundBelowItsParentOrMaxDistanceDown) {
  const int ground = engine::Layers::NameToLayer("Ground");
  struct Case {
    const char* name;
    int floorLayer;  // -1: no floor
    float expectedY;
  } cases[] = {
      {"ground", ground, 0.0f}, {"other layer", 0, 30.0f - 75.0f}, {"nothing", -1, 30.0f - 75.0f}};
  for (const Case& c : cases) {
    // Each case needs an empty world, or the floor of the case before would still be there. The
    // pair stays balanced with the SetUp and TearDown that the framework runs around the test.
    TearDown();
    SetUp();
    if (c.floorLayer >= 0) {
      auto* floor = engine::GameObject::Create("Floor");
      floor->SetLayer(c.floorLayer);
      // A box 2 high centred at -1 has its top at 0, the height expected in the ground case.
      floor->transform()->SetPosition({0, -1, 0});
      floor->AddComponent<engine::BoxCollider2D>()->SetSize({100, 2});
    }
    auto* car = engine::GameObject::Create("Car");
    car->transform()->SetPosition({5, 30, 2});
    auto* marker = engine::GameObject::Create("Shadow", car->transform());
    auto* fg = marker->AddComponent<zk::FindGround>();
    // The mask has a single bit set, so the floor on layer 0 is not seen.
    fg->groundMask = 1u << static_cast<unsigned>(ground);
    Frames(1);
    // Eases: part of the way after a frame, there after a few seconds.
    EXPECT_LT(marker->transform()->position().y, 30.0f) << c.name;
    // Still more than one unit away after a frame, which rules out a jump straight to the goal.
    EXPECT_GT(marker->transform()->position().y, c.expectedY + 1.0f) << c.name;
    Frames(300);
    EXPECT_NEAR(marker->transform()->position().y, c.expectedY, 0.05f) << c.name;
    EXPECT_FLOAT_EQ(marker->transform()->position().x, 5.0f) << c.name;
    EXPECT_FLOAT_EQ(marker->transform()->position().z, 2.0f) << c.name;
  }
}

}  // namespace
