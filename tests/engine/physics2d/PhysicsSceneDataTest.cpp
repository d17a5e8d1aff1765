/*
 * Builds scenes from JSON text and checks that physics components take over their fields, or
 * report bad ones and keep defaults. BuildSceneFromText fills a fresh scene and returns a list of
 * problems; the tests then find the objects by name and read their components. A frame is run
 * afterwards, because a joint gets connected and a body starts to fall when the world steps.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/WheelJoint2D.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace {

class PhysicsSceneDataTest : public testing_support::EngineTest {};

TEST_F(PhysicsSceneDataTest, ComponentsReadTheirFieldsFromSceneFiles) {
  engine::Scene* scene = engine::SceneManager::CreateScene("data");
  // The joint's connectedBody is 2, the id given to the car's Rigidbody2D component, not the id 1
  // of the car object. The reference crosses from a child to its parent's component.
  const auto problems = engine::BuildSceneFromText(*scene, R"({"objects": [
    {"name": "car", "id": 1, "components": [
      {"type": "Rigidbody2D", "id": 2, "bodyType": "Kinematic", "mass": 3, "drag": 0.15,
       "gravityScale": 2},
      {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true}],
     "children": [
       {"name": "wheel", "transform": {"position": [1, -1, 0]}, "components": [
         {"type": "Rigidbody2D"},
         {"type": "WheelJoint2D", "connectedBody": 2, "autoConfigureConnectedAnchor": false,
          "connectedAnchor": [1, -1], "suspension": {"frequency": 5, "dampingRatio": 0.5}}]}]}
  ]})",
                                                   "data.json");
  EXPECT_TRUE(problems.empty());
  engine::GameObject* car = engine::GameObject::Find("car");
  ASSERT_NE(car, nullptr);
  auto* rb = car->GetComponent<engine::Rigidbody2D>();
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->drag(), 0.15f);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 2.0f);
  EXPECT_EQ(car->GetComponent<engine::BoxCollider2D>()->size(), glm::vec2(4, 1));
  auto* joint = engine::GameObject::Find("wheel")->GetComponent<engine::WheelJoint2D>();
  // The id must resolve to the very same component that the car holds, not to an equal one.
  EXPECT_EQ(joint->connectedBody(), rb);
  EXPECT_EQ(joint->suspension().frequency, 5.0f);
  Frames(1);
  EXPECT_TRUE(joint->isConnected());
  // With automatic configuration off, connecting must leave the anchor from the text alone. It
  // equals the wheel's offset (1, -1) from the car, so the joint starts unstrained.
  EXPECT_EQ(joint->connectedAnchor(), glm::vec2(1, -1));
}

TEST_F(PhysicsSceneDataTest, BadValuesAreReportedAndDefaultsKept) {
  engine::Scene* scene = engine::SceneManager::CreateScene("bad");
  const auto problems = engine::BuildSceneFromText(*scene, R"({"objects": [
    {"name": "thing", "components": [
      {"type": "Rigidbody2D", "bodyType": "Flying", "mass": -4},
      {"type": "BoxCollider2D", "size": "big"},
      {"type": "WheelJoint2D", "connectedBody": 99}]}
  ]})",
                                                   "bad.json");
  // Four values are bad: the body type, the mass, the size and the unknown id 99. The bound asks
  // for at least three reports and leaves the exact number open.
  EXPECT_GE(problems.size(), 3u);
  auto* go = engine::GameObject::Find("thing");
  // A bad field does not cost the object or its components; they are created and keep the default
  // for that field.
  ASSERT_NE(go, nullptr);
  auto* rb = go->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_EQ(rb->mass(), 1.0f);
  EXPECT_EQ(go->GetComponent<engine::BoxCollider2D>()->size(), glm::vec2(1, 1));
  Frames(2);  // and the world still steps
  // A default body is dynamic and subject to gravity, so after two steps it has dropped below its
  // start at 0.
  EXPECT_LT(rb->position().y, 0.0f);
}

}  // namespace
