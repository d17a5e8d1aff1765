/*
 * Checks ray casts against 3D box colliders: hit order, distance, normal, and what takes a box out
 * of the result. Slot builds the boxes, and the tests cast rays along z at them from z = -10.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class PickingTest : public testing_support::EngineTest {
 protected:
  engine::BoxCollider* Slot(const char* name, glm::vec3 at, glm::vec3 scale = glm::vec3(1)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Size 2 reaches one unit from the centre before scaling, so a scale of 5 gives -5 to 5.
    box->size = {2, 2, 2};
    return box;
  }
};

TEST_F(PickingTest, CameraRayHitsSlotsNearestFirst) {
  auto* back = Slot("back", {0, 0, 10});
  auto* front = Slot("front", {0.5f, 0, 5});
  Slot("aside", {10, 0, 5});
  const engine::Ray ray{{0, 0, -10}, {0, 0, 1}};
  auto hits = engine::Physics::RaycastAll(ray);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, front);
  EXPECT_EQ(hits[1].collider, back);
  // The front box is centred at z 5 with half depth 1: its near face is at 4, which is 14 from the
  // ray's start.
  EXPECT_NEAR(hits[0].distance, 14.0f, 1e-4f);
  EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);
  EXPECT_EQ(engine::Physics::Raycast(ray).collider, front);
  EXPECT_FALSE(engine::Physics::Raycast(ray, 10.0f));
}

TEST_F(PickingTest, ScaleRotationLayersAndEnabledStateCount) {
  auto* wide = Slot("wide", {0, 0, 0}, {5, 1, 1});  // x from -5 to 5
  EXPECT_TRUE(engine::Physics::Raycast({{4, 0, -10}, {0, 0, 1}}));
  wide->transform()->SetEulerAngles({0, 0, 90});  // now tall instead of wide
  EXPECT_FALSE(engine::Physics::Raycast({{4, 0, -10}, {0, 0, 1}}));
  EXPECT_TRUE(engine::Physics::Raycast({{0, 4, -10}, {0, 0, 1}}));
  wide->gameObject()->SetLayer(5);
  // The last argument is a mask with one bit per layer: bit 0 alone leaves out a box on layer 5.
  EXPECT_FALSE(engine::Physics::Raycast({{0, 4, -10}, {0, 0, 1}}, INFINITY, 1u << 0));
  EXPECT_TRUE(engine::Physics::Raycast({{0, 4, -10}, {0, 0, 1}}, INFINITY, 1u << 5));
  wide->SetEnabled(false);
  EXPECT_FALSE(engine::Physics::Raycast({{0, 4, -10}, {0, 0, 1}}));
  EXPECT_FALSE(engine::Physics::Raycast({{0, 4, -10}, {0, 0, 0}}));  // no direction
}

}  // namespace
