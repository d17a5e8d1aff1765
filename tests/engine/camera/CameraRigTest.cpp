/*
 * Tests how virtual cameras, paths and animator states decide where the real camera goes. The
 * brain sits beside the camera, picks the enabled virtual camera with the highest priority, and
 * copies its position and size, blending when the choice changes. Target groups give a camera one
 * point to follow for several objects, dolly paths turn a position in one of three units into a
 * point, and the state-driven camera steers the brain by changing priorities. Frames last 0.02 s;
 * where no brain is needed, the objects are called directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/DollyPath.h"
#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/serial/AssetDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::VirtualCamera;

class CameraRigTest : public testing_support::EngineTest {
 protected:
  // Priority, size and target are set before the next frame, so the brain never sees the camera
  // half set up.
  VirtualCamera* Vcam(const char* name, int priority, engine::Transform* follow, float size) {
    auto* vc = GameObject::Create(name)->AddComponent<VirtualCamera>();
    vc->priority = priority;
    vc->orthographicSize = size;
    vc->SetFollow(follow);
    return vc;
  }
};

TEST_F(CameraRigTest, BrainFollowsTheLiveCameraAndBlendsOnChange) {
  GameObject* player = GameObject::Create("player");
  GameObject* other = GameObject::Create("other");
  other->transform()->SetPosition({100, 0, 0});
  GameObject* main = GameObject::Create("Main");
  auto* cam = main->AddComponent<engine::Camera>();
  auto* brain = main->AddComponent<engine::CameraBrain>();
  brain->defaultBlendTime = 1.0f;
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> activations;
  // Records the pairs in the order they are reported, with the incoming camera first.
  brain->OnCameraActivated.Add(
      this, [&](VirtualCamera* in, VirtualCamera* out) { activations.emplace_back(in, out); });
  VirtualCamera* follow = Vcam("follow", 10, player->transform(), 12);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
  EXPECT_EQ(main->transform()->position(), glm::vec3(0, 0, -10));  // cut, no blend at first
  EXPECT_EQ(cam->orthographicSize, 12.0f);
  player->transform()->SetPosition({5, 2, 0});
  Frames(1);
  // The camera keeps its distance of -10 in z, and without damping it reaches the target in the
  // same frame.
  EXPECT_EQ(main->transform()->position(), glm::vec3(5, 2, -10));

  // Priority 20 beats 10, so the next frame starts a blend from the follow camera.
  VirtualCamera* battle = Vcam("battle", 20, other->transform(), 20);
  Frames(25);  // half of the 1 s blend
  EXPECT_TRUE(brain->IsBlending());
  // Halfway between x = 5 and x = 100 is 52.5, and between sizes 12 and 20 it is 16.
  EXPECT_NEAR(main->transform()->position().x, 5.0f + 95.0f * 0.5f, 1.0f);
  EXPECT_NEAR(cam->orthographicSize, 16.0f, 0.2f);
  // 55 frames in all are 1.1 s, past the blend time, so the camera stands exactly on its new
  // target.
  Frames(30);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(main->transform()->position().x, 100.0f);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(activations[1], std::make_pair(battle, follow));
  battle->SetEnabled(false);
  Frames(1);
  // The fallback camera counts as active as soon as the blend toward it begins, not when it ends.
  EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
}

TEST_F(CameraRigTest, TargetGroupFramesWeightedMembersAndDampingEases) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({10, 0, 0});
  GameObject* g = GameObject::Create("group");
  auto* group = g->AddComponent<engine::CameraTargetGroup>();
  group->AddMember(a->transform(), 1, 0);
  group->AddMember(b->transform(), 3, 2);
  group->AddMember(a->transform(), 1, 1);  // updates, does not duplicate
  EXPECT_EQ(group->targets.size(), 2u);
  // The weights pull the centre toward b: (0 x 1 + 10 x 3) / 4 = 7.5.
  EXPECT_EQ(group->Center(), glm::vec3(7.5f, 0, 0));
  // Members count as spheres: a spans -1 to 1 and b spans 8 to 12 in x. The -1 also shows that the
  // second AddMember replaced a's radius of 0.
  EXPECT_EQ(group->BoundsMin(), glm::vec3(-1, -2, -2));
  EXPECT_EQ(group->BoundsMax(), glm::vec3(12, 2, 2));

  VirtualCamera* vc = Vcam("vc", 10, g->transform(), 10);
  vc->damping = {1.0f, 0.0f};
  // The first update has no earlier position to ease from, so it lands on the target in spite of
  // the damping.
  vc->UpdateState(0.02f);
  EXPECT_EQ(vc->State().position, glm::vec3(7.5f, 0, -10));
  // With b gone the group's centre jumps to a at 0. The camera may cover just a part of that way
  // in half a second, so x must lie in between.
  engine::DestroyImmediate(b);
  vc->UpdateState(0.5f);  // x eases from 7.5 toward 0, y snaps
  EXPECT_GT(vc->State().position.x, 0.5f);
  EXPECT_LT(vc->State().position.x, 7.5f);
  EXPECT_TRUE(group->FindMember(a->transform()) == 0);
}

TEST_F(CameraRigTest, DollyPositionsInEveryUnitClampOrWrap) {
  auto* path = GameObject::Create("path")->AddComponent<engine::DollyPath>();
  path->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false);
  using engine::PositionUnits;
  // An open path has one segment fewer than waypoints, so positions run from 0 to 2.
  EXPECT_EQ(path->MaxUnit(PositionUnits::PathUnits), 2.0f);
  EXPECT_NEAR(path->PathLength(), 20.0f, 1e-3f);
  struct Case {
    float pos;
    PositionUnits units;
    float x;
  } cases[] = {
      {1.0f, PositionUnits::PathUnits, 10.0f},  {0.5f, PositionUnits::Normalized, 10.0f},
      {15.0f, PositionUnits::Distance, 15.0f},  {-3.0f, PositionUnits::Distance, 0.0f},
      {99.0f, PositionUnits::PathUnits, 20.0f}, {1.5f, PositionUnits::Normalized, 20.0f},
  };
  // The inputs beyond the ends, -3, 99 and 1.5, must stop at the first or last waypoint, since
  // this path is not looped.
  for (const auto& c : cases)
    EXPECT_NEAR(path->EvaluatePositionAtUnit(c.pos, c.units).x, c.x, 1e-2f) << c.pos;
  EXPECT_EQ(path->StandardizeUnit(25.0f, PositionUnits::Distance), 20.0f);

  path->transform()->SetPosition({0, 5, 0});
  path->SetWaypoints({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true);
  // The loop adds a segment from the last waypoint back to the first, so four waypoints give four
  // units.
  EXPECT_EQ(path->MaxUnit(PositionUnits::PathUnits), 4.0f);
  // On a loop positions wrap: 5 - 4 = 1, and -0.5 becomes 0.5.
  EXPECT_NEAR(path->StandardizeUnit(5.0f, PositionUnits::PathUnits), 1.0f, 1e-6f);
  EXPECT_NEAR(path->StandardizeUnit(-0.5f, PositionUnits::Normalized), 0.5f, 1e-6f);
  // 6 wraps to 2, the waypoint (10, 10).
  const glm::vec3 p = path->EvaluatePositionAtUnit(4.0f + 2.0f, PositionUnits::PathUnits);
  EXPECT_NEAR(p.x, 10.0f, 1e-4f);
  EXPECT_NEAR(p.y, 15.0f, 1e-4f);  // world space: the path's object is raised by 5
  // Half of the length is the opposite corner of the square, so the result has the same height.
  // The wider tolerance allows for distances being measured along the curve.
  const float half = path->PathLength() * 0.5f;
  EXPECT_NEAR(path->EvaluatePositionAtUnit(half, PositionUnits::Distance).y, 15.0f, 0.2f);
}

TEST_F(CameraRigTest, DollyWithoutWaypointsIsQuiet) {
  auto* path = GameObject::Create("path")->AddComponent<engine::DollyPath>();
  EXPECT_EQ(path->PathLength(), 0.0f);
  EXPECT_EQ(path->StandardizeUnit(3.0f, engine::PositionUnits::Distance), 0.0f);
  // An empty path answers with its object's position, here the origin, and does not pass the NaN
  // on.
  EXPECT_EQ(path->EvaluatePositionAtUnit(NAN, engine::PositionUnits::Normalized), glm::vec3(0));
}

}  // namespace

namespace {

class StateDrivenCameraTest : public testing_support::EngineTest {};

TEST_F(StateDrivenCameraTest, AnimatorStatesPickTheCamera) {
  auto* controller = engine::AssetDatabase::Create<engine::AnimatorController>("cams");
  controller->parameters.push_back({"boosting", false});
  engine::AnimatorController::Layer layer;
  layer.name = "Base";
  layer.defaultState = "NormalDriving";
  layer.states = {{"NormalDriving"}, {"Boost"}};
  layer.transitions = {{"NormalDriving", "Boost", {{"boosting", true}}},
                       {"Boost", "NormalDriving", {{"boosting", false}}}};
  controller->layers.push_back(layer);
  // The controller is built in code, so the step that follows loading is called by hand once its
  // layers are complete.
  controller->OnLoaded();

  GameObject* rig = GameObject::Create("rig");
  auto* animator = rig->AddComponent<engine::Animator>();
  animator->runtimeAnimatorController = controller;
  animator->Rebind();
  auto* normal = GameObject::Create("normal")->AddComponent<VirtualCamera>();
  auto* boost = GameObject::Create("boost")->AddComponent<VirtualCamera>();
  // Equal priorities leave the choice open, so the active camera below shows the work of the
  // state-driven one.
  normal->priority = 10;
  boost->priority = 10;
  auto* sdc = rig->AddComponent<engine::StateDrivenCamera>();
  sdc->animatedTarget = animator;
  sdc->instructions.push_back({"NormalDriving", normal});
  sdc->instructions.push_back({"Boost", boost});
  auto* brain = GameObject::Create("Main")->AddComponent<engine::CameraBrain>();

  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), normal);
  animator->SetBool("boosting", true);
  Frames(2);
  // Instructions are numbered in the order they were added, so 1 is "Boost".
  EXPECT_EQ(sdc->activeInstruction(), 1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), boost);
  EXPECT_EQ(normal->priority, 10);  // given back
  sdc->SetEnabled(false);
  // Disabling gives the raised camera its own priority back, so no boost outlives the component.
  EXPECT_EQ(boost->priority, 10);
}

}  // namespace
