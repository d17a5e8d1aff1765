/*
 * Feeds scripted pointer input through the event system and checks which objects receive which
 * events, and in what order. Recorder components log the events they get, while buttons and
 * toggles are watched through their own callbacks. Input is queued first and consumed as Frames
 * advances, so a test must run enough frames before it reads a log: two for a tap, and two more
 * than its number of steps for a drag.
 */
#include <gtest/gtest.h>

#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WorldRaycasters.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using engine::InputInjector;
using Log = std::vector<std::string>;

class EventSystemTest : public ui_test::UITest {};

TEST_F(EventSystemTest, DragSequencePassesTheThresholdAndDropsOnTheTarget) {
  auto* canvas = MakeCanvas();
  auto* target = MakeImage(canvas->transform(), {400, 300}, 100, "Target")
                     ->gameObject()
                     ->AddComponent<ui_test::Recorder>();
  auto* item = MakeImage(canvas->transform(), {200, 300}, 100, "Item")
                   ->gameObject()
                   ->AddComponent<ui_test::Recorder>();
  // Four 50-pixel steps to the target; the first step already passes the 10-pixel threshold.
  InputInjector::Drag({200, 300}, {400, 300}, 4);
  Frames(6);
  // The first step brings both the begin and a drag event, so four steps give four drags. The
  // release comes before the end of the drag, and the item keeps receiving events although the
  // pointer has left it.
  EXPECT_EQ(item->log,
            (Log{"enter", "down", "begin", "drag", "drag", "drag", "drag", "up", "end", "exit"}));
  // No click after a drag that ends elsewhere; the target gets the drop.
  EXPECT_EQ(target->log, (Log{"drop"}));
  // The delta is that of one step, 200 / 4 = 50 pixels, not the distance since the press.
  EXPECT_EQ(item->lastDelta, glm::vec2(50, 0));
}

TEST_F(EventSystemTest, SmallMovesStayATapAndTheTopmostGraphicTakesIt) {
  auto* canvas = MakeCanvas();
  auto* under = MakeImage(canvas->transform(), {100, 100}, 80, "Under")
                    ->gameObject()
                    ->AddComponent<ui_test::Recorder>();
  auto* over = MakeImage(canvas->transform(), {100, 100}, 40, "Over")
                   ->gameObject()
                   ->AddComponent<ui_test::Recorder>();
  // The pointer moves by (5, 4), about 6.4 pixels, so the release still counts as a click.
  InputInjector::Drag({100, 100}, {105, 104}, 2);  // under the threshold
  Frames(4);
  EXPECT_EQ(over->log, (Log{"enter", "down", "up", "click", "exit"}));
  // Only the topmost graphic gets the events; they are not passed on to what lies beneath it.
  EXPECT_TRUE(under->log.empty());
  // A graphic that is not a ray cast target lets the press through.
  over->GetComponent<engine::Image>()->raycastTarget = false;
  InputInjector::Tap({100, 100});
  Frames(2);
  EXPECT_EQ(under->log, (Log{"enter", "down", "up", "click", "exit"}));
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasTakesThePointerFirst) {
  auto* low = MakeCanvas();
  auto* high = MakeCanvas();
  high->sortingOrder = 5;
  auto* a = MakeImage(low->transform(), {300, 300}, 100, "Low")
                ->gameObject()
                ->AddComponent<ui_test::Recorder>();
  auto* b = MakeImage(high->transform(), {300, 300}, 100, "High")
                ->gameObject()
                ->AddComponent<ui_test::Recorder>();
  InputInjector::Tap({300, 300});
  Frames(2);
  EXPECT_TRUE(a->log.empty());
  EXPECT_EQ(b->log.size(), 5u);
  // The ray cast lists everything under the point, front to back, although the tap went only to
  // the first entry.
  const auto hits = engine::EventSystem::current()->RaycastAll({300, 300});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject, b->gameObject());
  EXPECT_EQ(hits[1].gameObject, a->gameObject());
}

TEST_F(EventSystemTest, ButtonToggleAndGroupsRespectInteractable) {
  auto* canvas = MakeCanvas();
  auto* image = MakeImage(canvas->transform(), {50, 50}, 60, "Button");
  auto* button = image->gameObject()->AddComponent<engine::Button>();
  int clicks = 0, downs = 0;
  button->onClick.Add(&clicks, [&] { ++clicks; });
  button->onPointerDown.Add(&downs, [&] { ++downs; });
  auto* toggleImage = MakeImage(canvas->transform(), {200, 50}, 60, "Toggle");
  auto* toggle = toggleImage->gameObject()->AddComponent<engine::Toggle>();
  std::vector<bool> values;
  toggle->onValueChanged.Add(&values, [&](bool v) { values.push_back(v); });

  InputInjector::Tap({50, 50});
  InputInjector::Tap({200, 50});
  InputInjector::Tap({200, 50});
  // Three queued taps at two frames each.
  Frames(6);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
  // The toggle starts switched on, so the first tap reports false and the second true.
  EXPECT_EQ(values, (std::vector<bool>{false, true}));

  button->SetInteractable(false);
  InputInjector::Tap({50, 50});
  Frames(2);
  EXPECT_EQ(clicks, 1);
  // The button is enabled again first, so that only the group can be what stops the next click.
  button->SetInteractable(true);
  auto* group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  InputInjector::Tap({50, 50});
  Frames(2);
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  group->blocksRaycasts = false;  // not even hit now
  // A press without a release keeps the pointer down, so the same spot can be tested again after
  // the group changes.
  InputInjector::Press({50, 50});
  Frames(1);
  EXPECT_FALSE(engine::EventSystem::current()->IsPointerOverUI());
  group->blocksRaycasts = true;
  // No new pointer event is needed: the held pointer is tested anew in the next frame and now
  // finds the UI.
  InputInjector::Wait();
  Frames(1);
  EXPECT_TRUE(engine::EventSystem::current()->IsPointerOverUI());
}

TEST_F(EventSystemTest, WorldObjectsGetEventsThroughTheRegisteredRaycastUnlessUICovers) {
  auto* camGo = engine::GameObject::Create("Camera");
  camGo->AddComponent<engine::Camera>();
  auto* world = engine::GameObject::Create("WorldThing");
  auto* rec = world->AddComponent<ui_test::Recorder>();
  // The hook captures a raw pointer to an object of this test, so the returned id is kept to
  // unregister it before the test ends.
  const int hook = engine::WorldRaycasters::Register(
      [world](const engine::Camera&, glm::vec2 screen, std::vector<engine::RaycastResult>& out) {
        // Both taps, at 600 and 700, satisfy this, so only the covering image can make a
        // difference between them.
        if (screen.x > 500) {
          engine::RaycastResult r;
          r.gameObject = world;
          out.push_back(r);
        }
      });
  auto* canvas = MakeCanvas();
  MakeImage(canvas->transform(), {700, 100}, 50, "Cover");
  InputInjector::Tap({600, 100});
  InputInjector::Tap({700, 100});  // the UI image lies over the world object here
  Frames(4);
  engine::WorldRaycasters::Unregister(hook);
  // One set of events, from the first tap. Had the second reached the world object too, the log
  // would hold ten entries.
  EXPECT_EQ(rec->log, (Log{"enter", "down", "up", "click", "exit"}));
}

}  // namespace
