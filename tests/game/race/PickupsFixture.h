#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/serial/AssetDatabase.h"
#include "game/results/RaceInfoData.h"
#include "tests/support/EngineFixture.h"

namespace pickups_test {

// The game's assets (race record, flip-coin template), a main camera and a floating "vehicle":
// a dynamic box without gravity that the test moves onto pickups.
class PickupsTest : public testing_support::EngineTest {
 protected:
  PickupsTest() { assetsDir = ZK_ASSETS_DIR; }

  void SetUp() override {
    testing_support::EngineTest::SetUp();
    raceInfo = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
    ASSERT_NE(raceInfo, nullptr);
    raceInfo->Reset();
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 20.0f;
  }

  engine::Rigidbody2D* Vehicle(glm::vec2 at, const std::string& tag = "Player") {
    auto* go = engine::GameObject::Create(tag + "Body");
    go->SetTag(tag);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 1.0f});
    return rb;
  }

  // A pickup object with a trigger box of `size` at `at`.
  template <class T>
  T* Pickup(glm::vec2 at, glm::vec2 size = {1.0f, 1.0f}, const std::string& name = "Pickup") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return go->AddComponent<T>();
  }

  static void MoveTo(engine::Rigidbody2D* rb, glm::vec2 p) {
    rb->transform()->SetPosition({p.x, p.y, 0});
  }

  zk::RaceInfoData* raceInfo = nullptr;
};

}  // namespace pickups_test
