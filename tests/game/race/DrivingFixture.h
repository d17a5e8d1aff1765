#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/serial/AssetDatabase.h"
#include "game/race/FlipCoinCollect.h"
#include "game/race/FlipCounter.h"
#include "game/race/VehicleControllerV2.h"
#include "game/results/RaceInfoData.h"
#include "game/workshop/TeamRaceData.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace driving_test {

// Records what the driving model tells the flip-coin reward.
class FlipCoinSpy : public zk::FlipCoinCollect {
 public:
  void FlipComplete(engine::Transform* t, int flips) override {
    calls.push_back("flip" + std::to_string(flips));
    zk::FlipCoinCollect::FlipComplete(t, flips);
  }
  void LandingComplete() override { calls.push_back("complete"); }
  void LandingFailed() override { calls.push_back("failed"); }
  std::vector<std::string> calls;
};

// The race scene's jump: the default is far too weak for the tuned vehicle masses.
inline constexpr glm::vec2 kSceneJumpPower{200.0f, 1500.0f};

// A buggy with the player's controller, a camera-state animator and the flip displays, over
// ground the test lays out. Fixed 0.02 s frames and steps.
class DrivingTest : public vehicle_test::VehicleTest {
 protected:
  void SetUp() override {
    vehicle_test::VehicleTest::SetUp();
    raceInfo = engine::AssetDatabase::Get<zk::RaceInfoData>("RaceInfoData");
    ASSERT_NE(raceInfo, nullptr);
    raceInfo->Reset();
  }

  static int GroundLayer() { return engine::Layers::NameToLayer("Ground"); }

  // A static box whose top edge runs from (x0, top) over `width`.
  engine::GameObject* Block(float x0, float top, float width, float height = 2.0f,
                            int layer = GroundLayer()) {
    auto* g = engine::GameObject::Create("Ground");
    g->SetLayer(layer);
    g->transform()->SetPosition({x0 + width / 2, top - height / 2, 0});
    g->AddComponent<engine::BoxCollider2D>()->SetSize({width, height});
    return g;
  }
  // A static ground polygon through the given top points, closed far below.
  engine::GameObject* Hill(std::vector<glm::vec2> top) {
    auto* g = engine::GameObject::Create("Ground");
    g->SetLayer(GroundLayer());
    std::vector<glm::vec2> pts = top;
    pts.push_back({top.back().x, -60.0f});
    pts.push_back({top.front().x, -60.0f});
    g->AddComponent<engine::PolygonCollider2D>()->SetPoints(pts);
    return g;
  }

  engine::Animator* CameraAnimator() {
    auto* c = engine::AssetDatabase::Create<engine::AnimatorController>("DrivingCams");
    for (const char* p :
         {"intro", "ending", "starting", "boosting", "flipping", "landing", "bump", "battling"})
      c->parameters.push_back({p, false});
    engine::AnimatorController::Layer layer;
    layer.name = "Base";
    layer.defaultState = "Intro";
    layer.states = {{"Intro"}, {"NormalDriving"}};
    layer.transitions = {{"Intro", "NormalDriving", {{"intro", false}}}};
    c->layers.push_back(layer);
    c->OnLoaded();
    auto* a = engine::GameObject::Create("CameraStates")->AddComponent<engine::Animator>();
    a->runtimeAnimatorController = c;
    a->Rebind();
    return a;
  }

  // Builds the racer at `start`, lets it settle on its wheels, and (unless told not to)
  // starts the race.
  zk::VehicleControllerV2* Racer(glm::vec2 start, bool startRace = true, int settleFrames = 60) {
    data = Data("Buggy");
    zk::Vehicle* v = BuildVehicle(*data);
    v->transform()->SetPosition({start.x, start.y, 0});
    if (seatTeam) v->SetTeam(Item<zk::TeamRaceData>("FoxesRace"), data.get());
    flipCounter = engine::GameObject::Create("FlipCounter")->AddComponent<zk::FlipCounter>();
    auto* go = engine::GameObject::Create("PlayerController");
    coins = go->AddComponent<FlipCoinSpy>();
    controller = go->AddComponent<zk::VehicleControllerV2>();
    controller->raceInfo = raceInfo;
    controller->jumpPower = kSceneJumpPower;
    animator = CameraAnimator();
    controller->Initialise(data->team, v, animator);
    body = v->rb;
    Frames(settleFrames);
    if (startRace) raceInfo->StartRace();
    return controller;
  }

  bool seatTeam = false;
  zk::RaceInfoData* raceInfo = nullptr;
  std::unique_ptr<zk::VehicleData> data;
  zk::VehicleControllerV2* controller = nullptr;
  zk::FlipCounter* flipCounter = nullptr;
  FlipCoinSpy* coins = nullptr;
  engine::Animator* animator = nullptr;
  engine::Rigidbody2D* body = nullptr;
};

}  // namespace driving_test
