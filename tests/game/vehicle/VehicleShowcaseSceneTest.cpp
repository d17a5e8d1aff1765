/*
 * Loads the showcase scene, lets it run for 120 frames and checks the two vehicles it built: their
 * skins, filled part slots, team animation, resting height and drawing order.
 */
#include "game/vehicle/VehicleShowcase.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/vehicle/PartSlot.h"
#include "game/vehicle/Vehicle.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

class VehicleShowcaseSceneTest : public vehicle_test::VehicleTest {};

TEST_F(VehicleShowcaseSceneTest, BothVehiclesBuildFromTheirSavedIdsAndSettleOnTheGround) {
  engine::SceneManager::LoadScene("VehicleShowcase");
  Frames(120);
  auto* showcase = engine::FindObjectOfType<zk::VehicleShowcase>();
  ASSERT_NE(showcase, nullptr);
  // Stops here unless there are exactly two, as the next lines index the list.
  ASSERT_EQ(showcase->Built().size(), 2u);
  const zk::Vehicle* buggy = showcase->Built()[0];
  const zk::Vehicle* truck = showcase->Built()[1];
  EXPECT_FALSE(buggy->isUserSkin);
  EXPECT_TRUE(truck->isUserSkin);
  // Slot 5 of the truck's save names a slot the truck does not have.
  EXPECT_EQ(truck->partSlots.size(), 2u);
  EXPECT_TRUE(truck->partSlots[0]->HasPart() && truck->partSlots[1]->HasPart());
  for (const zk::Vehicle* v : showcase->Built()) {
    ASSERT_NE(v->teamAnim, nullptr);
    EXPECT_TRUE(v->teamAnim->valid());
    EXPECT_GT(v->transform()->position().y, 0.6f);
    EXPECT_LT(v->transform()->position().y, 1.3f);
    // The height alone could also fit a vehicle that is still falling or bouncing; a speed under
    // 0.2 as well means it has come to rest.
    EXPECT_LT(glm::length(v->rb->velocity()), 0.2f);
  }
  // The second racer draws above the first.
  EXPECT_EQ(truck->paintFront->sortingOrder - buggy->paintFront->sortingOrder, 100);
}

}  // namespace
