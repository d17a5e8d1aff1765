/*
 * Scripts touches and mouse clicks through InputInjector and reads them back through Input as game
 * code would. Injector calls queue their actions, and Frames advances the queue, so a test first
 * writes its script and then steps and inspects one frame at a time. Queue and input state are
 * static, which is why scripts are played to their release before the next one is examined. The
 * expectations pin down which frame shows a press, a move or a release, and how touches map to the
 * mouse.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::InputInjector;
using engine::TouchPhase;

class InputInjectorTest : public testing_support::EngineTest {};

TEST_F(InputInjectorTest, ScriptedTouchGoesThroughEveryPhaseOncePerFrame) {
  InputInjector::Press({100, 50});
  InputInjector::Wait();
  InputInjector::MoveTo({130, 40});
  InputInjector::Release();
  struct Step {
    TouchPhase phase;
    glm::vec2 position, delta;
  };
  // One row per queued call. The delta is the move since the previous frame: (130, 40) - (100, 50)
  // = (30, -10). The release keeps the last position and has a zero delta, and its touch is still
  // counted in that frame.
  const Step steps[] = {{TouchPhase::Began, {100, 50}, {0, 0}},
                        {TouchPhase::Stationary, {100, 50}, {0, 0}},
                        {TouchPhase::Moved, {130, 40}, {30, -10}},
                        {TouchPhase::Ended, {130, 40}, {0, 0}}};
  for (const Step& s : steps) {
    Frames(1);
    // The assertion stops the test before GetTouch(0) could answer with a default touch and blur
    // the cause.
    ASSERT_EQ(Input::touchCount(), 1);
    const engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, s.phase);
    EXPECT_EQ(t.position, s.position);
    EXPECT_EQ(t.deltaPosition, s.delta);
  }
  Frames(1);
  // The ended touch disappears one frame after its Ended phase, and with nothing left to play the
  // queue is idle.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(InputInjector::idle());
}

TEST_F(InputInjectorTest, FirstFingerDrivesTheMouseButtonAndATapSpansTwoFrames) {
  InputInjector::Tap({10, 20});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // In the release frame the button no longer counts as held, while the finger is still listed as
  // a touch in the Ended phase.
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(10, 20));
}

TEST_F(InputInjectorTest, MouseModeAndSecondFinger) {
  InputInjector::useMouse = true;
  InputInjector::Drag({0, 0}, {40, 0}, 2);
  // The mode is switched back before any frame has run, yet the drag still arrives as mouse input:
  // the flag counts when the action is queued, not when it is played. Left set, it would also turn
  // the later presses in this test into mouse presses.
  InputInjector::useMouse = false;
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The drag takes four frames: press, two moves, release. After three of them the pointer is at x
  // 40 with the button still down, and the fourth brings the release.
  Frames(2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition().x, 40);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A second finger is its own touch; out-of-range queries answer a default touch.
  InputInjector::Press({5, 5}, 0);
  InputInjector::Press({50, 50}, 7);
  // The two presses take one frame each, so finger 7 has just begun while finger 0 is already
  // stationary. GetTouch takes an index into the current touches, not a finger id: index 1 holds
  // finger 7.
  Frames(2);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(9).fingerId, 0);
  EXPECT_FALSE(Input::GetMouseButtonDown(5));
}

// A mouse pressed and released within one frame: the press shows in that frame, the release in
// the next, so a reader that polls once a frame sees both.
TEST_F(InputInjectorTest, AMouseClickWithinOneFrameShowsItsPressThenItsRelease) {
  InputInjector::Click({30, 40});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(glm::vec2(Input::mousePosition()), glm::vec2(30, 40));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Two clicks in one frame are two clicks, one after the other.
  InputInjector::Click({5, 5});
  InputInjector::Click({5, 5});
  int presses = 0, releases = 0;
  // Press, release, press, release need four frames; six leave room to catch a surplus event.
  // Counting edges instead of fixed frames shows that the second click, at the same spot, is not
  // merged into the first.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    presses += Input::GetMouseButtonDown(0) ? 1 : 0;
    releases += Input::GetMouseButtonUp(0) ? 1 : 0;
  }
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(releases, 2);
}

}  // namespace
