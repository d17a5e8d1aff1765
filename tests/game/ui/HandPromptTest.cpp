#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/HandPrompt.h"
#include "tests/support/EngineFixture.h"

namespace {

// The hand on an overlay canvas, its gestures in real time at 50 frames a second.
class HandPromptTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>()->UpdateRoot();
    auto* go = engine::GameObject::Create("Hand", canvas->transform());
    go->AddComponent<engine::Image>();
    hand = go->AddComponent<zk::HandPrompt>();
    Frames(1);
  }
  zk::HandPrompt* hand = nullptr;
};

TEST_F(HandPromptTest, AGuideFinishesOnceWhetherItPlaysOutOrIsCutShort) {
  struct Case {
    const char* what;
    int framesBeforeFinish;  // -1: never cut short
  } cases[] = {{"played out", -1}, {"cut while moving", 20}, {"cut while pressing", 110}};
  for (const Case& c : cases) {
    int finished = 0;
    hand->GuidePress({400, 300, 0}, [&] { ++finished; });
    EXPECT_TRUE(hand->IsRunning()) << c.what;
    if (c.framesBeforeFinish >= 0) {
      Frames(c.framesBeforeFinish);
      EXPECT_EQ(finished, 0) << c.what;
      hand->Finish();
    }
    Frames(250);  // 2 s to move, the press, 1 s of fade
    EXPECT_EQ(finished, 1) << c.what;
    hand->Finish();
  }
}

TEST_F(HandPromptTest, ItMovesAndPressesWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  int finished = 0;
  hand->GuidePress({400, 300, 0}, [&] { ++finished; });
  Frames(105);  // the 2 s move is over
  const glm::vec3 p = hand->transform()->position();
  EXPECT_NEAR(p.x, 400, 1.0f);
  EXPECT_NEAR(p.y, 300 - zk::HandPrompt::kAboveTarget, 1.0f) << "it stops just under the target";
  Frames(150);
  EXPECT_EQ(finished, 1);
  // A tap on the spot: press, then 2 s before the next hint.
  int tapped = 0;
  hand->GuideRaceTap([&] { ++tapped; });
  Frames(90);
  EXPECT_EQ(tapped, 0);
  Frames(50);
  EXPECT_EQ(tapped, 1);
  engine::Time::SetTimeScale(1);
}

}  // namespace
