/*
 * Checks how an event keeps its subscribers: which additions count as duplicates, what happens
 * when handlers change the list in the middle of an invoke, and how destroyed subscribers drop
 * out. The plain tests record calls in a shared log, so both the calls and their order can be
 * compared. The last two tests need a running engine, because destruction there takes effect as
 * frames pass.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Listener {
  std::vector<std::string>* log;
  engine::Event<int>* event = nullptr;
  std::string name;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void RemoveSelf(int) {
    log->push_back(name + "-removes");
    event->Remove(this, &Listener::RemoveSelf);
  }
  void AddOther(int) {
    log->push_back(name + "-adds");
    event->Add(this, &Listener::OnValue);
  }
};

TEST(Event, SameOwnerAndHandlerSubscribeOnce) {
  std::vector<std::string> log;
  engine::Event<int> e;
  Listener a{&log, &e, "a"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
  e.Remove(&a, &Listener::OnValue);
  e.Invoke(2);
  EXPECT_EQ(log.size(), 1u);
}

// Invoke(1) calls r, x and l in the order they were added; r drops out and x's second handler
// joins at the end. In Invoke(2) AddOther adds the same pair again, which counts as a duplicate,
// so x2 appears once, after l2.
TEST(Event, HandlersChangingTheListDuringInvoke) {
  std::vector<std::string> log;
  engine::Event<int> e;
  Listener remover{&log, &e, "r"}, adder{&log, &e, "x"}, later{&log, &e, "l"};
  e.Add(&remover, &Listener::RemoveSelf);
  e.Add(&adder, &Listener::AddOther);
  e.Add(&later, &Listener::OnValue);
  e.Invoke(1);
  // Added during the invoke: runs from the next invoke on.
  EXPECT_EQ(log, (std::vector<std::string>{"r-removes", "x-adds", "l1"}));
  log.clear();
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"x-adds", "l2", "x2"}));
}

TEST(Event, RemovedDuringInvokeIsNotCalled) {
  std::vector<std::string> log;
  engine::Event<int> e;
  Listener second{&log, &e, "b"};
  // &log serves only as the key for this lambda, which is the one subscriber left at the end.
  e.Add(&log, [&](int) { e.Remove(&second, &Listener::OnValue); });
  e.Add(&second, &Listener::OnValue);
  e.Invoke(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, KeyedLambdasAndRemoveAll) {
  engine::Event<> e;
  int calls = 0;
  int key = 0;
  e.Add(&key, [&] { ++calls; });
  e.Add(&key, [&] { calls += 100; });  // same key: kept once
  e.Invoke();
  EXPECT_EQ(calls, 1);
  e.RemoveAll();
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(e.Empty());
}

class EventOwnerTest : public testing_support::EngineTest {};

struct Counter : engine::Component {
  int hits = 0;
  void Hit() { ++hits; }
};

TEST_F(EventOwnerTest, DestroyedOwnersAreSkipped) {
  engine::Event<> e;
  auto* go = engine::GameObject::Create("listener");
  auto* c = go->AddComponent<Counter>();
  e.Add(c, &Counter::Hit);
  e.Invoke();
  EXPECT_EQ(c->hits, 1);
  engine::Destroy(go);
  Frames(1);
  e.Invoke();  // must not touch the freed component
  EXPECT_EQ(e.Count(), 0u);
}

TEST_F(EventOwnerTest, ANewOwnerAtAFreedAddressCanSubscribe) {
  engine::Event<> e;
  // Make objects until one lands where a destroyed subscriber used to live.
  std::vector<engine::GameObject*> made;
  auto* first = engine::GameObject::Create("a")->AddComponent<Counter>();
  // Kept as a plain address, so it can be compared later without touching the freed component.
  const void* address = first;
  e.Add(first, &Counter::Hit);
  engine::Destroy(first->gameObject());
  Frames(1);
  Counter* reused = nullptr;
  for (int i = 0; i < 64 && !reused; ++i) {
    auto* c = engine::GameObject::Create("b")->AddComponent<Counter>();
    if (static_cast<const void*>(c) == address) reused = c;
  }
  if (!reused) GTEST_SKIP() << "the allocator did not reuse the address";
  // If the dead entry at this address still counted, this Add would be dropped as a duplicate and
  // hits would stay 0.
  e.Add(reused, &Counter::Hit);
  e.Invoke();
  EXPECT_EQ(reused->hits, 1);
}

}  // namespace
