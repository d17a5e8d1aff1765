/*
 * Runs timed coroutines as event handlers and compares the frames in which they begin and end,
 * which shows whether handlers ran together or in turn. Handlers write to a shared journal, while
 * a wrapper routine stores the frame in which the awaited invocation finished. The sender starts
 * that wrapper, and the tests then advance the frame loop by hand, so the expected numbers are
 * exact frame counts.
 */
#include "game/ui/AsyncEventUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using zk::AsyncEventUtils;

struct Sender : engine::Component {};

// Outlives a single test, so SetUp empties it; lines left by an earlier test would break the exact
// comparisons.
std::vector<std::string> journal;

// The name is taken by value so that the coroutine keeps its own copy while suspended. With zero
// frames it never suspends, and both lines carry the same frame number.
engine::Routine TakesFrames(std::string name, int frames) {
  journal.push_back(name + "-begin@" + std::to_string(engine::Time::frameCount()));
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  journal.push_back(name + "-end@" + std::to_string(engine::Time::frameCount()));
}

AsyncEventUtils::AsyncEventHandler Handler(const std::string& name, int frames) {
  return [name, frames](engine::Component*, const zk::EventArgs&) {
    return TakesFrames(name, frames);
  };
}

engine::Routine AwaitAndMark(engine::Routine inner, int* doneAt) {
  co_await std::move(inner);
  *doneAt = engine::Time::frameCount();
}

class AsyncEventUtilsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal.clear();
    sender = engine::GameObject::Create("sender")->AddComponent<Sender>();
  }
  Sender* sender = nullptr;
  AsyncEventUtils::AsyncEvent event;
  int a = 0, b = 0, c = 0;
};

TEST_F(AsyncEventUtilsTest, AllAndWaitEndsAfterTheLongestHandler) {
  event.Add(&a, Handler("one", 1));
  event.Add(&b, Handler("five", 5));
  event.Add(&c, Handler("three", 3));
  int doneAt = -1;
  sender->StartCoroutine(AwaitAndMark(AsyncEventUtils::InvokeAllAndWait(event, sender), &doneAt));
  // Every handler starts at once.
  EXPECT_EQ(journal, (std::vector<std::string>{"one-begin@0", "five-begin@0", "three-begin@0"}));
  Frames(4);
  EXPECT_EQ(doneAt, -1);
  Frames(3);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "five-end@5"), journal.end());
  // The waiting routine notices on its first check after the longest handler ended.
  EXPECT_EQ(doneAt, 6);
}

TEST_F(AsyncEventUtilsTest, OneByOneRunsEachHandlerToItsEnd) {
  event.Add(&a, Handler("first", 2));
  event.Add(&b, Handler("second", 1));
  int doneAt = -1;
  sender->StartCoroutine(
      AwaitAndMark(AsyncEventUtils::InvokeOneByOne(event, sender, nullptr), &doneAt));
  // The second handler begins in frame 2, the very frame in which the first ends, and needs one
  // more: 2 + 1 = 3.
  Frames(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"first-begin@0", "first-end@2", "second-begin@2",
                                               "second-end@3"}));
  EXPECT_EQ(doneAt, 3);
}

TEST_F(AsyncEventUtilsTest, EmptyEventsFinishAtOnce) {
  int all = -1, one = -1;
  sender->StartCoroutine(AwaitAndMark(AsyncEventUtils::InvokeAllAndWait(event, sender), &all));
  sender->StartCoroutine(
      AwaitAndMark(AsyncEventUtils::InvokeOneByOne(event, sender, nullptr), &one));
  EXPECT_EQ(all, 0);
  EXPECT_EQ(one, 0);
}

// A second Add for the same owner replaces the first handler, so x leaves no trace in the journal.
TEST_F(AsyncEventUtilsTest, OneSubscriptionPerOwner) {
  event.Add(&a, Handler("x", 0));
  event.Add(&a, Handler("y", 0));
  EXPECT_EQ(event.Count(), 1u);
  int doneAt = -1;
  sender->StartCoroutine(
      AwaitAndMark(AsyncEventUtils::InvokeOneByOne(event, sender, nullptr), &doneAt));
  EXPECT_EQ(journal, (std::vector<std::string>{"y-begin@0", "y-end@0"}));
  event.Remove(&a);
  EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
