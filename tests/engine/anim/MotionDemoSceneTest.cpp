/*
 * Loads the MotionDemo scene from the assets directory and runs it for a little over a second of
 * frames, checking that its ball, its skeleton hero and its particle burst all come to life. The
 * single test goes in order: load, find the objects, note the starting state, step, compare, and
 * last go through the errors gathered by the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

class MotionDemoSceneTest : public testing_support::EngineTest {
 protected:
  MotionDemoSceneTest() { assetsDir = ZK_ASSETS_DIR; }
};

TEST_F(MotionDemoSceneTest, BallBouncesHeroAnimatesParticlesBurst) {
  engine::SceneManager::LoadScene("MotionDemo");
  Frames(2);  // loaded at the end of the first frame, started in the second
  auto* ball = engine::GameObject::Find("Ball");
  auto* hero = engine::GameObject::Find("Hero");
  auto* burst = engine::GameObject::Find("Burst");
  ASSERT_TRUE(ball && hero && burst);
  const float top = ball->transform()->localPosition().y;
  auto* skel = hero->GetComponent<engine::SkeletonAnimation>();
  ASSERT_TRUE(skel && skel->valid());
  ASSERT_NE(skel->animationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(skel->animationState()->GetCurrent(0)->animationName(), "in");
  float lowest = top;
  // The frames are stepped singly because the ball bounces: after the last one it may be high
  // again, so its lowest point has to be caught on the way.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lowest = std::min(lowest, ball->transform()->localPosition().y);
  }
  EXPECT_LT(lowest, top - 3.5f);
  ASSERT_NE(skel->animationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(skel->animationState()->GetCurrent(0)->animationName(), "idle");
  EXPECT_GT(burst->GetComponent<engine::ParticleSystem>()->particleCount(), 10);
  // The demo's own data reads cleanly (its sounds come from the build output).
  for (const auto& e : errors) {
    if (e.find("MotionDemo") != std::string::npos) {
      EXPECT_NE(e.find("no sound file"), std::string::npos) << e;
    }
  }
}

}  // namespace
