/*
 * Pins down when components receive their lifecycle calls as objects are created, switched on and
 * off, destroyed and shut down. A recording component appends each notable hook to a journal, and
 * the tests compare that journal with the exact order expected; the update hooks only raise
 * counters, which keeps the journal short. The fixture points the global journal at its own log,
 * so the engine must be torn down before that pointer is cleared. Unless a test changes the clock,
 * a frame lasts 0.02 s, the same as a fixed step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

// Must be set before a Recorder is created, because Log dereferences it without a check.
std::vector<std::string>* journal = nullptr;

// Writes every lifecycle call into the journal as "<name>.<Hook>".
struct Recorder : engine::Component {
  // The journal uses the object's name instead, since id is still empty when Awake runs on an
  // active object.
  std::string id;
  // Assigned after AddComponent returns, so onAwake takes effect only if Awake has been held back,
  // for example by an inactive object. On an active object Awake has already run by then.
  std::function<void(Recorder&)> onAwake, onStart, onUpdate;
  int updates = 0, fixedUpdates = 0, lateUpdates = 0;
  // The object name is known before AddComponent runs Awake.
  void Log(const char* hook) { journal->push_back(name() + "." + hook); }
  void Awake() override {
    Log("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void OnApplicationQuit() override { Log("Quit"); }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    journal = &log;
  }
  // The engine goes down first: components torn down there still log OnDisable and OnDestroy
  // through the journal.
  void TearDown() override {
    EngineTest::TearDown();
    journal = nullptr;
  }
  Recorder* Make(const std::string& id, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(id, parent);
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    return r;
  }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
  Recorder* a = Make("a");
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
  EXPECT_EQ(a->updates, 0);
  Frames(1);
  EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start"}));
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(a->lateUpdates, 1);
  Frames(4);
  EXPECT_EQ(a->updates, 5);
  // 5 frames of 0.02 s at a fixed step of 0.02 s.
  EXPECT_EQ(a->fixedUpdates, 5);
}

TEST_F(LifecycleTest, ObjectCreatedDuringAwakeIsAwakeBeforeItReturns) {
  Recorder* inner = nullptr;
  auto* go2 = engine::GameObject::Create("maker");
  // Inactive before the component is added, so that Awake waits until onAwake is in place.
  go2->SetActive(false);
  auto* maker = go2->AddComponent<Recorder>();
  maker->id = "maker";
  maker->onAwake = [&](Recorder&) {
    inner = Make("inner");
    journal->push_back("after-inner");
  };
  go2->SetActive(true);
  EXPECT_EQ(log,
            (Log{"maker.Awake", "inner.Awake", "inner.OnEnable", "after-inner", "maker.OnEnable"}));
  Frames(1);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->updates, 1);
}

// Start belongs to the first frame in which the object is active, not to the first activation.
// Switching off and on again before that frame gives a second OnEnable but still a single Start,
// and Awake is not repeated.
TEST_F(LifecycleTest, InactiveObjectsWaitForActivation) {
  auto* go = engine::GameObject::Create("s");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "s";
  Frames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(r->updates, 0);
  go->SetActive(true);
  EXPECT_EQ(log, (Log{"s.Awake", "s.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(log, (Log{"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnEnable", "s.Start"}));
}

// The child updates in frames one and three but not in frame two, when its parent is off, so its
// count goes 1, 1, 2. It comes back without a SetActive call of its own because its own flag
// stayed true.
TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", parent->transform());
  Frames(1);
  log.clear();
  parent->gameObject()->SetActive(false);
  EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  Frames(1);
  EXPECT_EQ(child->updates, 1);
  parent->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(child->updates, 2);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesAndStartWaitsForEnable) {
  auto* go = engine::GameObject::Create("x");
  auto* r = go->AddComponent<Recorder>();
  r->id = "x";
  // OnEnable has already run inside AddComponent, so disabling here logs OnDisable before any
  // Start.
  r->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(log, (Log{"x.Awake", "x.OnEnable", "x.OnDisable"}));
  EXPECT_EQ(r->updates, 0);
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(log.back(), "x.Start");
  EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Recorder* victim = Make("v");
  Recorder* killer = Make("k");
  engine::Ref<Recorder> handle(victim);
  engine::Ref<engine::GameObject> goHandle(victim->gameObject());
  bool seenAliveAfterDestroy = false;
  killer->onUpdate = [&](Recorder& self) {
    // Acts in the second frame only, so the victim is already running when it is destroyed.
    if (self.updates != 2) return;
    engine::Destroy(victim->gameObject());
    // Read straight after Destroy, in the same frame: the handle must still be valid here and turn
    // null only once the frame is over.
    seenAliveAfterDestroy = static_cast<bool>(handle);
  };
  Frames(3);
  EXPECT_TRUE(seenAliveAfterDestroy);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(goHandle);
  EXPECT_TRUE(handle == nullptr);
  const auto disable = std::find(log.begin(), log.end(), "v.OnDisable");
  const auto destroy = std::find(log.begin(), log.end(), "v.OnDestroy");
  ASSERT_NE(disable, log.end());
  ASSERT_NE(destroy, log.end());
  EXPECT_LT(disable, destroy);
  EXPECT_EQ(engine::GameObject::Find("v"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  Recorder* a = Make("a");
  auto* second = a->gameObject()->AddComponent<Recorder>();
  second->id = "b";
  // A Ref can be tested after its target is gone, while the raw pointer would dangle.
  engine::Ref<Recorder> secondRef(second);
  engine::Destroy(second);
  Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(a->IsAlive());
  EXPECT_EQ(a->gameObject()->GetComponents<Recorder>().size(), 1u);
  engine::Destroy(a->transform());  // a transform cannot go alone
  Frames(1);
  EXPECT_TRUE(a->IsAlive());
}

// Four frames make 0.08 s, short of the 0.1 s delay; six make 0.12 s, past it. Nothing is checked
// at frame five, which falls on the limit itself.
TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
  Recorder* a = Make("a");
  engine::Ref<Recorder> ref(a);
  engine::Destroy(a->gameObject(), 0.1f);
  Frames(4);  // 0.08 s
  EXPECT_TRUE(ref);
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ChildrenGoWithTheirParent) {
  Recorder* parent = Make("p");
  Recorder* child = Make("c", parent->transform());
  engine::Ref<Recorder> childRef(child);
  engine::Destroy(parent->gameObject());
  Frames(1);
  EXPECT_FALSE(childRef);
  EXPECT_NE(std::find(log.begin(), log.end(), "c.OnDestroy"), log.end());
}

TEST_F(LifecycleTest, QuitNotifiesThenTearsDown) {
  Make("a");
  Frames(1);
  log.clear();
  engine::Application::Shutdown();
  EXPECT_EQ(log, (Log{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
  // Starts the engine again so that the fixture's TearDown has something to shut down.
  SetUp();  // TearDown shuts down again
}

TEST_F(LifecycleTest, QuitReachesComponentsThatHaveNotStarted) {
  Make("fresh");  // no frame yet: Start has not run
  log.clear();
  engine::Application::Shutdown();
  EXPECT_EQ(log.front(), "fresh.Quit");
  SetUp();
}

TEST_F(LifecycleTest, ComponentsAddedWhileATreeIsBuiltWakeAfterwards) {
  Recorder* made = nullptr;
  {
    // While this guard lives, Awake and OnEnable are held back; they run when the scope closes,
    // before any frame.
    engine::LifecycleSuspend hold;
    made = Make("late");
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(log, (Log{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(made->updates, 1);
}

// A child is listed straight after its parent and ahead of the next root. Inactive objects are
// left out of a type search unless true is passed, and the search by name does not return them
// either.
TEST_F(LifecycleTest, FindByTypeAndNameInHierarchyOrder) {
  Recorder* first = Make("first");
  Make("nested", first->transform());
  Make("second");
  auto all = engine::FindObjectsOfType<Recorder>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->id, "first");
  EXPECT_EQ(all[1]->id, "nested");
  EXPECT_EQ(all[2]->id, "second");
  all[1]->gameObject()->SetActive(false);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(engine::GameObject::Find("nested"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("second"), all[2]->gameObject());
}

// The first frame gives one update and one fixed step. Five frames at scale zero add five updates,
// no fixed steps and 0.1 s of unscaled time, hence 6, 1 and 0.12. With the step then halved to
// 0.01 s, one frame of 0.02 s holds two steps, which brings the fixed count to 3.
TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
  Recorder* a = Make("a");
  Frames(1);
  engine::Time::SetTimeScale(0.0f);
  Frames(5);
  EXPECT_EQ(a->updates, 6);
  EXPECT_EQ(a->fixedUpdates, 1);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
  EXPECT_NEAR(engine::Time::unscaledTime(), 0.12f, 1e-5);
  engine::Time::SetTimeScale(1.0f);
  engine::Time::SetFixedDeltaTime(0.01f);
  Frames(1);
  EXPECT_EQ(a->fixedUpdates, 3);
}

}  // namespace
