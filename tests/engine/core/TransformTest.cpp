/*
 * Checks how an object's place in a hierarchy yields its world pose, and how parent links, child
 * order and active state respond to changes. Each test builds small trees through
 * GameObject::Create, changes transforms through setters, and reads the result straight back
 * without running a frame. The expected values therefore depend on matrices being brought up to
 * date on demand, not by the game loop. Vectors are compared through ExpectNear, because composed
 * rotations leave small rounding errors.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class TransformTest : public testing_support::EngineTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(TransformTest, WorldFollowsParentPositionRotationAndScale) {
  auto* parent = engine::GameObject::Create("parent")->transform();
  auto* child = engine::GameObject::Create("child", parent)->transform();
  parent->SetPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 1});
  child->SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: local (1, 0) doubles to (2, 0), turns 90
  // degrees to (0, 2), and lands at (10, 2). InverseTransformPoint below undoes the same steps in
  // reverse.
  ExpectNear(child->position(), {10, 2, 0});
  EXPECT_NEAR(child->eulerAngles().z, 90.0f, 1e-3);
  ExpectNear(child->lossyScale(), {2, 2, 1});
  ExpectNear(parent->InverseTransformPoint(child->position()), {1, 0, 0});
  // Moving the parent later moves the child (cached matrices are refreshed).
  parent->SetPosition({0, 0, 0});
  ExpectNear(child->position(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPlace) {
  auto* a = engine::GameObject::Create("a")->transform();
  auto* b = engine::GameObject::Create("b")->transform();
  a->SetPosition({5, 5, 0});
  b->SetPosition({1, 1, 0});
  b->SetParent(a, true);
  ExpectNear(b->position(), {1, 1, 0});
  // Keeping the world place rewrites the local one: (1, 1) minus the parent's (5, 5) gives (-4,
  // -4). Detaching with false then keeps those local numbers, which become the world position.
  ExpectNear(b->localPosition(), {-4, -4, 0});
  b->SetParent(nullptr, false);
  ExpectNear(b->position(), {-4, -4, 0});
  // A parent cannot become its own descendant.
  b->SetParent(a);
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
  auto* root = engine::GameObject::Create("root")->transform();
  auto* x = engine::GameObject::Create("x", root)->transform();
  auto* y = engine::GameObject::Create("y", root)->transform();
  auto* deep = engine::GameObject::Create("deep", y)->transform();
  EXPECT_EQ(x->GetSiblingIndex(), 0);
  y->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), y);
  EXPECT_EQ(x->GetSiblingIndex(), 1);
  // The order was x, y and became y, x; moving x to index 0 restores x, y.
  x->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), x);
  EXPECT_EQ(root->Find("y/deep"), deep);
  EXPECT_EQ(root->Find("y/none"), nullptr);
  EXPECT_EQ(root->GetChild(7), nullptr);
}

TEST_F(TransformTest, EulerAnglesWrapIntoZeroTo360) {
  auto* t = engine::GameObject::Create("t")->transform();
  t->SetEulerAngles({0, 0, -90});
  // Angles are read back modulo 360: -90 + 360 = 270, and below 450 - 360 = 90.
  EXPECT_NEAR(t->eulerAngles().z, 270.0f, 1e-3);
  t->SetEulerAngles({0, 0, 450});
  EXPECT_NEAR(t->eulerAngles().z, 90.0f, 1e-3);
  ExpectNear(t->right(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesTheObject) {
  auto* inactive = engine::GameObject::Create("off");
  inactive->SetActive(false);
  auto* go = engine::GameObject::Create("mover");
  go->transform()->SetParent(inactive->transform());
  // The object's own flag survives the move; the hierarchy state also takes the ancestors into
  // account, so it alone turns false.
  EXPECT_TRUE(go->activeSelf());
  EXPECT_FALSE(go->activeInHierarchy());
}

}  // namespace
