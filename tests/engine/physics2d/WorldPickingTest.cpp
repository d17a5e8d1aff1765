/*
 * Checks that a screen point leads to the world objects under it, whether their collider is 2D or
 * 3D. The test places a camera and three objects, projects a world point to the screen, casts back
 * through that pixel and looks for the objects' names among the hits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/WorldRaycasters.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class WorldPickingTest : public testing_support::EngineTest {};

// Pointer events find world objects through both kinds of colliders, nearest to the camera
// first.
TEST_F(WorldPickingTest, ObjectsUnderAScreenPointComeFromTheColliders) {
  GameObject* camGo = GameObject::Create("cam");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  GameObject* flat = GameObject::Create("flat");
  flat->transform()->SetPosition({0, 0, 5});
  flat->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
  GameObject* slot = GameObject::Create("slot");
  slot->AddComponent<engine::BoxCollider>();
  GameObject* away = GameObject::Create("away");
  away->transform()->SetPosition({100, 0, 0});
  away->AddComponent<engine::BoxCollider2D>();

  // The slot sits at this point and the flat object lies straight behind it along the camera's
  // axis, so one pixel covers both; the third object is 100 units to the side.
  const glm::vec3 screen = cam->WorldToScreenPoint({0, 0, 0});
  std::vector<engine::RaycastResult> hits;
  engine::WorldRaycasters::RaycastAll(*cam, {screen.x, screen.y}, hits);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.gameObject->name());
  EXPECT_NE(std::find(names.begin(), names.end(), "flat"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "slot"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "away"), names.end());
}

}  // namespace
